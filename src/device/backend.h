// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The seam between the device core and its back ends: the SDL window (on the desktop and in the
// browser page) and the headless clock that the replay driver runs. Nothing of the game lies below it.
#pragma once

#include <cstdint>

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the window (or nothing, headless). False when there is no usable display.
  virtual bool OpenWindow(const char* title, int logicalWidth, int logicalHeight) = 0;
  virtual void CloseWindow() = 0;
  // Shows a finished frame: upright RGB565 pixels, row after row. `changed` is false when the
  // picture is the same as the frame before, which a window need not upload again.
  virtual void ShowFrame(const uint16_t* pixels, int width, int height, bool changed) = 0;
  // Called by GetMessage when no message waits. Either posts messages, or returns true when the
  // window timer is due now; blocks (without spinning) until one of the two happens.
  virtual bool WaitForWork(bool timerActive, uint32_t periodMs) = 0;
  // What a look for work found, without waiting.
  enum class Work { kNothing, kPosted, kTimer };
  // WaitForWork without the wait, for a loop that the browser drives: posts the input that waits,
  // or says the timer is due now; with nothing to do, *waitMs is how long until the timer or a
  // held-back frame is (input may come sooner). A back end whose work never waits (headless) does
  // what WaitForWork does.
  virtual Work PollForWork(bool timerActive, uint32_t periodMs, uint32_t* waitMs) {
    *waitMs = 0;
    return WaitForWork(timerActive, periodMs) ? Work::kTimer : Work::kPosted;
  }
  virtual uint32_t Ticks() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // The loading screen's one line of text.
  virtual void PaintText(const char* text) = 0;
  // The About box; returns the dialog result.
  virtual int AboutBox() = 0;
  // True when another instance of the game already runs on this display and has answered that
  // its window comes forward (headless runs never look).
  virtual bool OtherInstanceRunning() const = 0;
  virtual void BringOtherInstanceToFront() {}
};

Backend* CurrentBackend();
void SetBackend(Backend* backend);
