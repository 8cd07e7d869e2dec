// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The handheld's display API: display properties, the frame pointer, keys, and the raw frame buffer escape.
#pragma once

#include <cstdint>

#include "device/device.h"

struct GXDisplayProperties {
  uint32_t cxWidth;
  uint32_t cyHeight;
  int32_t cbxPitch;  // bytes from one column to the next
  int32_t cbyPitch;  // bytes from one row to the next
  int32_t cBPP;
  uint32_t ffFormat;
};

constexpr uint32_t kfPalette = 0x10;
constexpr uint32_t kfDirect = 0x20;
constexpr uint32_t kfDirect555 = 0x40;
constexpr uint32_t kfDirect565 = 0x80;

struct GXKeyList {
  int16_t vkUp;
  int16_t vkDown;
  int16_t vkLeft;
  int16_t vkRight;
  int16_t vkA;
  int16_t vkB;
  int16_t vkC;
  int16_t vkStart;
};

constexpr uint32_t GX_FULLSCREEN = 0x01;
constexpr int GX_NORMALKEYS = 0x02;

GXDisplayProperties GXGetDisplayProperties();
int GXOpenDisplay(HWND window, uint32_t flags);
int GXCloseDisplay();
// Pointer to pixel (0, 0) of the device frame buffer, or null while the display is closed or suspended.
void* GXBeginDraw();
// Ends a frame: the device shows what was drawn since GXBeginDraw.
int GXEndDraw();
int GXOpenInput();
int GXCloseInput();
GXKeyList GXGetDefaultKeys(int orientation);
int GXSuspend();
int GXResume();

// The GETRAWFRAMEBUFFER display escape.
constexpr int GETRAWFRAMEBUFFER = 0x00020001;
struct RawFrameBufferInfo {
  uint16_t wFormat;
  uint16_t wBPP;
  void* pFramePointer;
  int32_t cxStride;
  int32_t cyStride;
  int32_t cxPixels;
  int32_t cyPixels;
};
// Fills the record and returns a positive value when the device has a raw frame buffer;
// returns 0 and leaves the record untouched otherwise.
int QueryRawFrameBuffer(RawFrameBufferInfo* info);
// Tells the device that a frame was written through the raw frame buffer pointer.
void RawFrameBufferPresented();
