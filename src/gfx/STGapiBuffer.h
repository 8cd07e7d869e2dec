// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The 16-bit graphics library: buffers laid out like the device frame buffer, images, blits, colours.
#pragma once

#include <cstdint>

#include "device/gx.h"
#include "device/resources.h"

// A picture in the display's 16-bit format, row after row with no padding.
struct Image {
  uint16_t* pixels;
  int32_t width;
  int32_t height;
};

// The colour key that means "no key": every pixel is copied.
constexpr int32_t kNoKey = 0xFFFF;

class STGapiBuffer {
 public:
  STGapiBuffer();
  ~STGapiBuffer();
  STGapiBuffer(const STGapiBuffer&) = delete;
  STGapiBuffer& operator=(const STGapiBuffer&) = delete;

  void ReadGeometry();
  void SetDisplayMode(int mode);
  void SetFramePointer(uint16_t* pointer);
  int AllocateOffscreen();
  int CopyFrom(const STGapiBuffer& source);

  Image* ImageFromBitmap(HBITMAP bitmap);
  uint16_t* DibToPixels(int32_t width, int32_t height, const unsigned char* bits);

  int BlitImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX, int32_t srcY,
                int32_t key);
  int DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX, int32_t srcY);
  int DrawImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t key, int32_t srcX,
                     int32_t srcY);
  int DrawImageTinted(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t red, int32_t green,
                      int32_t blue, int32_t srcX, int32_t srcY);
  int DrawImageBlended(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t percent,
                       int32_t key, int32_t srcX, int32_t srcY);
  int DrawImageSoftKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t key,
                         int32_t srcX, int32_t srcY);
  uint16_t SoftEdgeAverage(uint16_t d, uint16_t n1, uint16_t n2, uint16_t n3, uint16_t n4, int32_t key) const;

  uint16_t PackColor(uint32_t colour) const;
  uint16_t ColorFromRGB(uint32_t colour) const;
  void BlendAtCursor(uint16_t colour);
  uint16_t BlendPercent(uint16_t a, uint16_t b, int32_t percent) const;

  // Fields in the order of the record.
  uint16_t* origin;
  uint16_t* memory;
  int32_t blendLevel;
  GXDisplayProperties properties;
  uint16_t* cursor;
  int32_t xPitch;
  int32_t yPitch;
  int32_t minOffset;
  int32_t maxOffset;
};

// Renders a bitmap into 24-bit blue-green-red rows, bottom-up, width rounded up to a multiple of 4.
// Fills the width/height pair and the DIB handle; returns the bits or null.
unsigned char* BitmapToDib(HBITMAP bitmap, int32_t size[2], HDIB* dib);

// Frees an image made by ImageFromBitmap: pixels first, then the record. Null is harmless.
void ReleaseImage(Image* image);

// Shows the BackBuffer: through the raw frame buffer or through the display API.
void PresentFrame();

// The logical screen every blit clips against.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
// Pixels written by blits so far, in builds with OXTAVEL_BLIT_COUNTER (the benchmark builds):
// every blit call that draws adds the width x height of its clipped rectangle. Benchmarks read
// it to learn how many bytes a frame writes; other builds leave it at 0 and count nothing.
extern int64_t BlitPixelCount;
// Set at start-up when frames go through the raw frame buffer.
extern int32_t RawFrameBufferMode;
// What the GETRAWFRAMEBUFFER escape reported (zero until it succeeds).
extern RawFrameBufferInfo RawFrameBuffer;

// The saved background, the buffer every frame is drawn into, and the device's frame buffer.
extern STGapiBuffer Backdrop;
extern STGapiBuffer BackBuffer;
extern STGapiBuffer DisplayBuffer;

// Frees the two off-screen buffers, restores the 240 x 320 defaults and constructs the three
// buffers again from the current device. The entry point calls it once the device profile is
// known; tests call it to switch profiles.
void ReconstructDisplayBuffers();
