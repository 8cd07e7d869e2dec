// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The screen layouts the game draws, and the one rule that picks a layout for a display.
#pragma once

#include <cstdint>
#include <string>

#include "device/gx.h"

// A layout: its number (the display mode) and the logical screen every blit clips against.
struct ScreenLayout {
  int32_t displayMode;
  int32_t width;
  int32_t height;
};

// Display mode 0: the usual 240 x 320 portrait screen (and any display matching no other rule).
constexpr int32_t kPortraitMode = 0;
// 1: a display 176 pixels wide without a 240-wide raw frame buffer: the small 176 x 220 layout.
constexpr int32_t kSmallMode = 1;
// 2: a display 240 pixels high: the 240 x 240 layout.
constexpr int32_t kShortMode = 2;
// 3: a display 176 pixels wide with a 240-wide raw frame buffer behind it: 240 x 320 drawn
// through the raw frame buffer in rows of 240 pixels.
constexpr int32_t kRawFrameBufferMode = 3;

// The four layouts, indexed by their display mode.
constexpr ScreenLayout kLayouts[4] = {
    {kPortraitMode, 240, 320},
    {kSmallMode, 176, 220},
    {kShortMode, 240, 240},
    {kRawFrameBufferMode, 240, 320},
};

// Picks the layout from what the display API reports and what the raw frame buffer escape
// filled in (a record left at zero when the device has none). The buffers' geometry and the
// start-up's choice of display mode both come from here, so they cannot disagree.
ScreenLayout DecideLayout(const GXDisplayProperties& display, const RawFrameBufferInfo& raw);

// Empty when the device can show the picture its layout draws; otherwise why not, in words for
// the player. A display smaller than its layout's picture, or one with other than 16 bits a
// pixel, would have every frame written past the end of the device's frame buffer or not at all.
std::string LayoutProblem(const GXDisplayProperties& display, const RawFrameBufferInfo& raw);
