// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Device profiles: what the display API and the raw frame buffer of the emulated handheld report.
#pragma once

#include "device/gx.h"

struct DeviceProfile {
  const char* name;
  GXDisplayProperties display;  // what the display API reports
  bool hasRawFrameBuffer;
  int rawWidth;
  int rawHeight;
  int rawXStride;  // bytes
  int rawYStride;  // bytes
};

// Null for an unknown name.
const DeviceProfile* FindProfile(const char* name);
// The names, for --help: "240x320, 240x240, ...".
const char* ProfileNames();
void SelectProfile(const DeviceProfile* profile);
const DeviceProfile& CurrentProfile();
// The size of the picture the device shows: its raw frame buffer when it has one, else its display.
void ShownSize(const DeviceProfile& profile, int* width, int* height);
// The picture the device shows last, upright: logical width x height RGB565 (empty before any frame).
const uint16_t* ShownFrame(int* width, int* height);
