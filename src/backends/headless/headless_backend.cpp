// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The headless back end: no window, a clock that moves only as told, and a count of the frames
// shown. What happens next is asked of a work source (the replay driver).
#include "backends/headless/headless_backend.h"

#include "device/device.h"

bool HeadlessBackend::WaitForWork(bool, uint32_t) {
  // The period is the replay's business: it names every tick itself.
  if (work_) return work_();
  PostQuitMessage(0);
  return false;
}
