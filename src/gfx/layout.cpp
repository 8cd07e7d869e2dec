// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Which of the four layouts a display gets, and whether the device can show it.
#include "gfx/layout.h"

ScreenLayout DecideLayout(const GXDisplayProperties& display, const RawFrameBufferInfo& raw) {
  if (display.cxWidth == 176) return kLayouts[raw.cxPixels == 240 ? kRawFrameBufferMode : kSmallMode];
  if (display.cyHeight == 240) return kLayouts[kShortMode];
  return kLayouts[kPortraitMode];
}

std::string LayoutProblem(const GXDisplayProperties& display, const RawFrameBufferInfo& raw) {
  const ScreenLayout layout = DecideLayout(display, raw);
  const std::string picture = std::to_string(layout.width) + " x " + std::to_string(layout.height);
  if (layout.displayMode == kRawFrameBufferMode) {
    // The picture goes out in rows of 240 pixels, each the next 480 bytes on.
    if (raw.wBPP != 16 || raw.cxStride != 2 || raw.cyStride != 480 || raw.cyPixels < layout.height) {
      return "its raw frame buffer (" + std::to_string(raw.cxPixels) + " x " + std::to_string(raw.cyPixels) + ", " +
             std::to_string(raw.wBPP) + " bits a pixel) cannot hold the " + picture +
             " picture in rows of 240 16-bit pixels";
    }
    return "";
  }
  if (display.cBPP != 16) {
    return "its display has " + std::to_string(display.cBPP) + " bits a pixel; the game draws 16";
  }
  const bool fits = display.cxWidth >= static_cast<uint32_t>(layout.width) &&
                    display.cyHeight >= static_cast<uint32_t>(layout.height);
  if (!fits) {
    return "its display (" + std::to_string(display.cxWidth) + " x " + std::to_string(display.cyHeight) +
           ") is smaller than the " + picture + " picture the game draws on it";
  }
  return "";
}
