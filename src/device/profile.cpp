// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The emulated handheld models: what each one's display API and raw frame buffer report.
#include "device/profile.h"

#include <cstring>

// Every model the device can pretend to be, chosen with --device. The table is constant so that
// the graphics buffers, built before main() runs, can read it safely.
static constexpr DeviceProfile kProfiles[] = {
    // The usual portrait screen: rows of 240 pixels, RGB565.
    {"240x320", {240, 320, 2, 480, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0},
    // A square screen.
    {"240x240", {240, 240, 2, 480, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0},
    // The small screen of the phone-like models.
    {"176x220", {176, 220, 2, 352, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0},
    // A display API that reports the small screen while a full-size raw frame buffer lies behind it.
    {"176-raw240", {176, 220, 2, 352, 16, kfDirect565 | kfDirect}, true, 240, 320, 2, 480},
    // A frame buffer scanned the other way: one logical column is 320 pixels back, one row the next pixel.
    {"240x320-rotated", {240, 320, -640, 2, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0},
};

// The model chosen on the command line; null means the first (the default 240 x 320).
static const DeviceProfile* Selected = nullptr;

const DeviceProfile* FindProfile(const char* name) {
  if (name == nullptr) return nullptr;
  for (const DeviceProfile& p : kProfiles) {
    if (std::strcmp(p.name, name) == 0) return &p;
  }
  return nullptr;
}

void ShownSize(const DeviceProfile& profile, int* width, int* height) {
  *width = profile.hasRawFrameBuffer ? profile.rawWidth : static_cast<int>(profile.display.cxWidth);
  *height = profile.hasRawFrameBuffer ? profile.rawHeight : static_cast<int>(profile.display.cyHeight);
}

const char* ProfileNames() { return "240x320, 240x240, 176x220, 176-raw240, 240x320-rotated"; }

void SelectProfile(const DeviceProfile* profile) { Selected = profile; }

const DeviceProfile& CurrentProfile() { return Selected != nullptr ? *Selected : kProfiles[0]; }
