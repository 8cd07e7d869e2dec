// STGapiBuffer (placeholder).
#include "gfx/STGapiBuffer.h"

int32_t ScreenWidth = 240;
int32_t ScreenHeight = 320;
int32_t RawFrameBufferMode = 0;
RawFrameBufferInfo RawFrameBuffer;
STGapiBuffer Backdrop;
STGapiBuffer BackBuffer;
STGapiBuffer DisplayBuffer;

STGapiBuffer::STGapiBuffer()
    : origin(nullptr), memory(nullptr), blendLevel(0), properties(), cursor(nullptr), xPitch(0), yPitch(0),
      minOffset(0), maxOffset(0) {}
STGapiBuffer::~STGapiBuffer() {}
void STGapiBuffer::ReadGeometry() {}
void STGapiBuffer::SetDisplayMode(int) {}
void STGapiBuffer::SetFramePointer(uint16_t* p) { origin = p; }
int STGapiBuffer::AllocateOffscreen() { return 0; }
int STGapiBuffer::CopyFrom(const STGapiBuffer&) { return 0; }
Image* STGapiBuffer::ImageFromBitmap(HBITMAP) { return nullptr; }
uint16_t* STGapiBuffer::DibToPixels(int32_t, int32_t, const unsigned char*) { return nullptr; }
int STGapiBuffer::BlitImage(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t, int32_t) { return 0; }
int STGapiBuffer::DrawImage(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t) { return 0; }
int STGapiBuffer::DrawImageKeyed(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t, int32_t) {
  return 0;
}
int STGapiBuffer::DrawImageTinted(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t, int32_t,
                                  int32_t, int32_t) {
  return 0;
}
int STGapiBuffer::DrawImageBlended(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t, int32_t,
                                   int32_t) {
  return 0;
}
int STGapiBuffer::DrawImageSoftKeyed(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t,
                                     int32_t) {
  return 0;
}
uint16_t STGapiBuffer::SoftEdgeAverage(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int32_t) const {
  return 0;
}
uint16_t STGapiBuffer::PackColor(uint32_t) const { return 0; }
uint16_t STGapiBuffer::ColorFromRGB(uint32_t) const { return 0; }
void STGapiBuffer::BlendAtCursor(uint16_t) {}
uint16_t STGapiBuffer::BlendPercent(uint16_t, uint16_t, int32_t) const { return 0; }
unsigned char* BitmapToDib(HBITMAP, int32_t[2], HDIB*) { return nullptr; }
void ReleaseImage(Image*) {}
void PresentFrame() {}
void ReconstructDisplayBuffers() {}
