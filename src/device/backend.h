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
  // Between two messages the device either keeps the window timer's schedule itself, on the back
  // end's real clock (a window: RunsInRealTime), or asks a back end that names every tick itself
  // (the headless clock that a replay drives, a unit test's) with WaitForWork.
  virtual bool RunsInRealTime() const { return false; }

  // A back end that names its ticks: called by GetMessage and PeekMessage when no message waits.
  // Either posts messages, or returns true when the window timer is due now. `periodMs` is the
  // period a window would wait for (the device's pacing), which a script need not heed.
  virtual bool WaitForWork([[maybe_unused]] bool timerActive, [[maybe_unused]] uint32_t periodMs) { return false; }

  // A back end on real time. The real clock in milliseconds, which the device's schedule runs on.
  virtual uint32_t RealTime() { return Ticks(); }
  // Posts the input that waits; with none, waits for some at most `maxMs` (0: only looks), showing
  // a held-back frame when the display may take it. True when input was posted or a quit signal
  // woke the wait; false when the time is up.
  virtual bool TakeInput([[maybe_unused]] uint32_t maxMs) { return false; }
  // The shorter of `maxMs` and the time until a held-back frame may be shown: how long a page
  // (whose browser does the waiting) may leave the game alone.
  virtual uint32_t FrameWait(uint32_t maxMs) { return maxMs; }
  // The device made the timer's message: the game clock moves on by a tick.
  virtual void TickMade() {}
  // The device found no timer running: nothing will tick until it is set again.
  virtual void NoTimerRunning() {}

  // The game's clock (GetTickCount). On real time it never falls behind the real clock.
  virtual uint32_t Ticks() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // The loading screen's one line of text.
  virtual void PaintText(const char* text) = 0;
  // The About box; returns the dialog result.
  virtual int AboutBox() = 0;
  // Text for the player to pass on (a link for a friend): a window copies it to the clipboard and
  // says so, with `note`, in its title after the game's name. Headless: nothing.
  virtual void OfferText([[maybe_unused]] const char* text, [[maybe_unused]] const char* note) {}
  // True when another instance of the game already runs on this display and has answered that
  // its window comes forward (headless runs never look).
  virtual bool OtherInstanceRunning() const = 0;
  virtual void BringOtherInstanceToFront() {}
};

Backend* CurrentBackend();
void SetBackend(Backend* backend);
