// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The headless back end: no window, a clock that moves only as told, and a count of the frames
// shown. What happens next is asked of a work source (the replay driver).
#pragma once

#include <cstdint>
#include <functional>

#include "device/backend.h"

class HeadlessBackend : public Backend {
 public:
  // Asked whenever the device has nothing to deliver: it posts messages or moves the clock, and
  // answers true when a timer tick is due. Without one the run ends at once.
  using WorkSource = std::function<bool()>;
  void SetWorkSource(WorkSource work) { work_ = std::move(work); }
  // Moves the clock on without a message (a tick's 5 ms, a script's wait).
  void Advance(uint32_t ms) { clock_ += ms; }
  uint64_t FramesShown() const { return frames_; }

  bool OpenWindow(const char*, int, int) override { return true; }
  void CloseWindow() override {}
  void ShowFrame(const uint16_t*, int, int, bool) override { ++frames_; }
  bool WaitForWork(bool timerActive, uint32_t periodMs) override;
  uint32_t Ticks() override { return clock_; }
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void PaintText(const char*) override {}
  int AboutBox() override { return 1; }
  bool OtherInstanceRunning() const override { return false; }

 private:
  WorkSource work_;
  uint32_t clock_ = 1000;
  uint64_t frames_ = 0;
};
