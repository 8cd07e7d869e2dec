// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The off-screen and display buffers: geometry read from the device, memory, copies and presenting a frame.
#include "gfx/STGapiBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfx/layout.h"

// Logical screen size every blit clips against; 176 x 220 or 240 x 240 on the smaller screens.
int32_t ScreenWidth = 240;
int32_t ScreenHeight = 320;
// 1 when frames reach the screen through the raw frame buffer instead of the display API.
int32_t RawFrameBufferMode = 0;
// The raw frame buffer as the device reported it; all zero when the device has none.
RawFrameBufferInfo RawFrameBuffer;
// The saved background; every frame starts as a copy of it.
STGapiBuffer Backdrop;
// The off-screen buffer every frame is drawn into.
STGapiBuffer BackBuffer;
// No memory of its own: pointed at the device's frame buffer for every presented frame.
STGapiBuffer DisplayBuffer;

STGapiBuffer::STGapiBuffer()
    : origin(nullptr),
      memory(nullptr),
      blendLevel(0),
      properties(),
      cursor(nullptr),
      xPitch(0),
      yPitch(0),
      minOffset(0),
      maxOffset(0) {
  ReadGeometry();
}

STGapiBuffer::~STGapiBuffer() { std::free(memory); }

void STGapiBuffer::ReadGeometry() {
  properties = GXGetDisplayProperties();
  // Only the raw frame buffer's width matters here; a device without one leaves the record at zero.
  QueryRawFrameBuffer(&RawFrameBuffer);
  const ScreenLayout layout = DecideLayout(properties, RawFrameBuffer);
  ScreenWidth = layout.width;
  ScreenHeight = layout.height;
  if (layout.displayMode == kRawFrameBufferMode) {
    // The picture goes out through the raw frame buffer in full 240-pixel rows, whatever the
    // display API says about its own smaller screen.
    xPitch = 1;
    yPitch = 240;
    maxOffset = (ScreenHeight - 1) * 240 + ScreenWidth - 1;
    return;
  }

  xPitch = properties.cbxPitch >> 1;
  yPitch = properties.cbyPitch >> 1;
  minOffset = 0;
  maxOffset = 0;
  const int32_t xExtent = xPitch * (ScreenWidth - 1);
  const int32_t yExtent = yPitch * (ScreenHeight - 1);
  if (xPitch < 0) {
    minOffset = xExtent;
  } else {
    maxOffset = xExtent;
  }
  if (yPitch < 0) {
    minOffset += yExtent;
  } else {
    maxOffset += yExtent;
  }
}

void STGapiBuffer::SetDisplayMode(int mode) {
  // The small and the short layouts narrow the screen; the other two keep the 240 x 320 it has.
  if (mode == kSmallMode || mode == kShortMode) {
    ScreenWidth = kLayouts[mode].width;
    ScreenHeight = kLayouts[mode].height;
  }
}

void STGapiBuffer::SetFramePointer(uint16_t* pointer) { origin = pointer; }

int STGapiBuffer::AllocateOffscreen() {
  if (origin != nullptr || properties.cBPP != 16) return 0;
  const size_t count = static_cast<size_t>(static_cast<int64_t>(maxOffset) - minOffset + 1);
  // Cleared, so that a screen whose background picture failed to load shows black, not old heap.
  memory = static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t)));
  if (memory == nullptr) return 0;
  origin = memory - minOffset;
  return 1;
}

int STGapiBuffer::CopyFrom(const STGapiBuffer& source) {
  if (properties.cBPP != 16 || source.properties.cBPP != 16 || source.memory == nullptr) return 0;
  // No frame pointer (display suspended) or no memory (allocation failed): nowhere to copy to.
  if (origin == nullptr) return 0;
  const int64_t count = static_cast<int64_t>(maxOffset) - minOffset + 1;
  // A source smaller than this buffer would be read past its end.
  if (static_cast<int64_t>(source.maxOffset) - source.minOffset + 1 < count) return 0;
  std::memmove(origin + minOffset, source.memory, static_cast<size_t>(count) * sizeof(uint16_t));
  return 1;
}

void PresentFrame() {
  if (RawFrameBufferMode) {
    DisplayBuffer.SetFramePointer(static_cast<uint16_t*>(RawFrameBuffer.pFramePointer));
    if (DisplayBuffer.CopyFrom(BackBuffer)) RawFrameBufferPresented();
    return;
  }
  void* frame = GXBeginDraw();
  // While the display is closed or suspended there is no frame pointer: the frame is skipped.
  if (frame == nullptr) return;
  DisplayBuffer.SetFramePointer(static_cast<uint16_t*>(frame));
  DisplayBuffer.CopyFrom(BackBuffer);
  GXEndDraw();
}

// Clears a buffer's fields as construction does, freeing its memory.
static void ResetBuffer(STGapiBuffer& buffer) {
  std::free(buffer.memory);
  buffer.origin = nullptr;
  buffer.memory = nullptr;
  buffer.blendLevel = 0;
  buffer.properties = GXDisplayProperties();
  buffer.cursor = nullptr;
  buffer.xPitch = 0;
  buffer.yPitch = 0;
  buffer.minOffset = 0;
  buffer.maxOffset = 0;
}

void ReconstructDisplayBuffers() {
  ScreenWidth = 240;
  ScreenHeight = 320;
  RawFrameBuffer = RawFrameBufferInfo();
  RawFrameBufferMode = 0;
  STGapiBuffer* const buffers[] = {&Backdrop, &BackBuffer, &DisplayBuffer};
  for (STGapiBuffer* buffer : buffers) {
    ResetBuffer(*buffer);
    buffer->ReadGeometry();
  }
}
