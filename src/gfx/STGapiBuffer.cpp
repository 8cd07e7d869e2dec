// The 16-bit graphics library: buffers laid out like the device frame buffer, images, blits and colours.
#include "gfx/STGapiBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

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

// Spreading a pixel leaves five clear bits above each colour field, so one multiplication
// by a weight of at most 32 scales all three fields at once.
static constexpr uint32_t kSpreadMask = 0x07E0F81F;

static uint32_t Spread(uint16_t pixel) { return (pixel | static_cast<uint32_t>(pixel) << 16) & kSpreadMask; }

// Colour fields of an RGB565 pixel scaled to eight bits.
static int32_t Red565(uint16_t p) { return (p >> 8) & 0xF8; }
static int32_t Green565(uint16_t p) { return (p >> 3) & 0xFC; }
static int32_t Blue565(uint16_t p) { return (p & 0x1F) << 3; }

// Packs eight-bit fields as RGB565 keeping five bits of green, as every converted colour does.
static uint16_t Pack565(int32_t red, int32_t green, int32_t blue) {
  return static_cast<uint16_t>((red >> 3) << 11 | (green & 0xF8) << 3 | (blue >> 3));
}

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
  const bool raw240 = RawFrameBuffer.cxPixels == 240;

  if (properties.cxWidth == 176 && !raw240) {
    ScreenWidth = 176;
    ScreenHeight = 220;
  }
  if (properties.cxWidth == 240 && properties.cyHeight == 240) ScreenHeight = 240;
  if (properties.cxWidth == 176 && raw240) {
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
  if (mode == 1) {
    ScreenWidth = 176;
    ScreenHeight = 220;
  } else if (mode == 2) {
    ScreenHeight = 240;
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

// ---------------------------------------------------------------------------------------------
// Images

unsigned char* BitmapToDib(HBITMAP bitmap, int32_t size[2], HDIB* dib) {
  *dib = nullptr;
  int width = 0;
  int height = 0;
  if (!GetBitmapSize(bitmap, &width, &height)) width = height = 0;
  size[0] = width;
  size[1] = height;
  if (width < 1 || height < 1) return nullptr;
  // Rows of a multiple of four pixels are a multiple of four bytes long, so they need no padding.
  const int rounded = (width + 3) / 4 * 4;
  unsigned char* bits = nullptr;
  *dib = RenderBitmapToDib(bitmap, rounded, height, &bits);
  return bits;
}

uint16_t* STGapiBuffer::DibToPixels(int32_t width, int32_t height, const unsigned char* bits) {
  if (bits == nullptr || width < 1 || height < 1 || properties.cBPP != 16) return nullptr;
  const size_t w = static_cast<size_t>(width);
  const size_t h = static_cast<size_t>(height);
  uint16_t* pixels = static_cast<uint16_t*>(std::malloc(w * h * sizeof(uint16_t)));
  if (pixels == nullptr) return nullptr;
  const size_t stride = 3 * ((w + 3) / 4 * 4);
  // The DIB is stored bottom-up: its last row is the picture's top row.
  for (size_t y = 0; y < h; ++y) {
    const unsigned char* row = bits + (h - 1 - y) * stride;
    uint16_t* out = pixels + y * w;
    for (size_t x = 0; x < w; ++x) {
      const uint32_t blue = row[3 * x];
      const uint32_t green = row[3 * x + 1];
      const uint32_t red = row[3 * x + 2];
      out[x] = PackColor(blue << 16 | green << 8 | red);
    }
  }
  return pixels;
}

Image* STGapiBuffer::ImageFromBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  Image* image = static_cast<Image*>(std::calloc(1, sizeof(Image)));
  if (image == nullptr) return nullptr;
  int32_t size[2] = {0, 0};
  HDIB dib = nullptr;
  const unsigned char* bits = BitmapToDib(bitmap, size, &dib);
  image->width = size[0];
  image->height = size[1];
  image->pixels = DibToPixels(size[0], size[1], bits);
  DeleteDib(dib);
  return image;
}

void ReleaseImage(Image* image) {
  if (image == nullptr) return;
  std::free(image->pixels);
  std::free(image);
}

// ---------------------------------------------------------------------------------------------
// Blits

namespace {

// What a blit touches once clipped: the corner pixels in the buffer and in the image, the size,
// and the strides to the next row and column.
struct BlitArea {
  uint16_t* dest;
  const uint16_t* src;
  int32_t w;
  int32_t h;
  ptrdiff_t destColumn;  // xPitch
  ptrdiff_t destRow;     // yPitch
  ptrdiff_t srcRow;      // the image's width
};

enum class Clip { kRefused, kNothing, kDraw };

}  // namespace

// The clipping every blit shares, done once per call: refuses bad arguments, cuts the source
// rectangle to the image and the destination to the logical screen. A tinted blit also refuses a
// rectangle whose left or top clipping leaves a negative size (refuseNegative).
static Clip ClipBlit(const STGapiBuffer& buffer, int32_t x, int32_t y, int32_t w, int32_t h, const Image* image,
                     int32_t srcX, int32_t srcY, bool refuseNegative, BlitArea* area) {
  if (buffer.origin == nullptr || image == nullptr || image->pixels == nullptr) return Clip::kRefused;
  if (w <= 0 || h <= 0 || srcX < 0 || srcY < 0) return Clip::kRefused;

  // Wide integers: no argument, however large, can overflow the arithmetic.
  int64_t cx = x, cy = y, cw = w, ch = h, sx = srcX, sy = srcY;
  if (sx + cw > image->width) cw = image->width - sx;
  if (sy + ch > image->height) ch = image->height - sy;
  if (cx > ScreenWidth || cy > ScreenHeight) return Clip::kNothing;
  if (cx < 0) {
    cw += cx;
    sx -= cx;
    cx = 0;
    if (refuseNegative && cw < 0) return Clip::kRefused;
  }
  if (cy < 0) {
    ch += cy;
    sy -= cy;
    cy = 0;
    if (refuseNegative && ch < 0) return Clip::kRefused;
  }
  cw = std::min<int64_t>(cw, ScreenWidth - cx);
  ch = std::min<int64_t>(ch, ScreenHeight - cy);
  if (buffer.properties.cBPP != 16) return Clip::kRefused;
  if (cw <= 0 || ch <= 0) return Clip::kNothing;

  area->dest = buffer.origin + (cx * buffer.xPitch + cy * buffer.yPitch);
  area->src = image->pixels + (sx + sy * image->width);
  area->w = static_cast<int32_t>(cw);
  area->h = static_cast<int32_t>(ch);
  area->destColumn = buffer.xPitch;
  area->destRow = buffer.yPitch;
  area->srcRow = image->width;
  return Clip::kDraw;
}

static void CopyOpaque(const BlitArea& a) {
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    if (a.destColumn == 1) {
      std::memcpy(d, s, static_cast<size_t>(a.w) * sizeof(uint16_t));
    } else {
      for (int32_t j = 0; j < a.w; ++j) d[j * a.destColumn] = s[j];
    }
  }
}

static void CopyKeyed(const BlitArea& a, int32_t key) {
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    for (int32_t j = 0; j < a.w; ++j) {
      if (s[j] != key) d[j * a.destColumn] = s[j];
    }
  }
}

int STGapiBuffer::BlitImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX, int32_t srcY,
                            int32_t key) {
  BlitArea area;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &area);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kDraw) {
    if (key == kNoKey) {
      CopyOpaque(area);
    } else {
      CopyKeyed(area, key);
    }
  }
  return 1;
}

int STGapiBuffer::DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX,
                            int32_t srcY) {
  return BlitImage(x, y, w, h, image, srcX, srcY, kNoKey);
}

int STGapiBuffer::DrawImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t key,
                                 int32_t srcX, int32_t srcY) {
  return BlitImage(x, y, w, h, image, srcX, srcY, key);
}

int STGapiBuffer::DrawImageTinted(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t red,
                                  int32_t green, int32_t blue, int32_t srcX, int32_t srcY) {
  const uint16_t colour = PackColor(static_cast<uint32_t>(blue & 0xFF) << 16 |
                                    static_cast<uint32_t>(green & 0xFF) << 8 | static_cast<uint32_t>(red & 0xFF));
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, true, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  // The image's blue field is the glyph's coverage: how far each pixel moves toward the colour.
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    for (int32_t j = 0; j < a.w; ++j) {
      cursor = d + j * a.destColumn;
      blendLevel = s[j] & 0x1F;
      BlendAtCursor(colour);
    }
  }
  return 1;
}

int STGapiBuffer::DrawImageBlended(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t percent,
                                   int32_t key, int32_t srcX, int32_t srcY) {
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    for (int32_t j = 0; j < a.w; ++j) {
      if (key != kNoKey && s[j] == key) continue;
      uint16_t& out = d[j * a.destColumn];
      out = BlendPercent(s[j], out, percent);
    }
  }
  return 1;
}

int STGapiBuffer::DrawImageSoftKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t key,
                                     int32_t srcX, int32_t srcY) {
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  if (key == kNoKey) {
    CopyOpaque(a);
    return 1;
  }
  // A key pixel takes a little of its opaque neighbours' colour. Neighbours are looked for only
  // inside the drawn rectangle, so its border rows and columns use the two neighbours along the
  // border and its corners stay as they are.
  const uint16_t k = static_cast<uint16_t>(key);
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    const bool innerRow = i > 0 && i < a.h - 1;
    for (int32_t j = 0; j < a.w; ++j) {
      uint16_t& out = d[j * a.destColumn];
      const uint16_t* p = s + j;
      if (*p != key) {
        out = *p;
        continue;
      }
      const bool innerColumn = j > 0 && j < a.w - 1;
      if (innerColumn && innerRow) {
        out = SoftEdgeAverage(out, p[-1], p[1], p[-a.srcRow], p[a.srcRow], key);
      } else if (innerColumn) {
        out = SoftEdgeAverage(out, p[-1], p[1], k, k, key);
      } else if (innerRow) {
        out = SoftEdgeAverage(out, k, k, p[-a.srcRow], p[a.srcRow], key);
      }
    }
  }
  return 1;
}

uint16_t STGapiBuffer::SoftEdgeAverage(uint16_t d, uint16_t n1, uint16_t n2, uint16_t n3, uint16_t n4,
                                       int32_t key) const {
  if ((properties.ffFormat & kfDirect565) == 0) return 0;
  const uint16_t neighbours[4] = {n1, n2, n3, n4};
  int32_t opaque = 0;
  int32_t red = 0, green = 0, blue = 0;
  for (uint16_t n : neighbours) {
    if (n == key) continue;
    ++opaque;
    red += Red565(n) * 100;
    green += Green565(n) * 100;
    blue += Blue565(n) * 100;
  }
  // The destination weighs what the key neighbours leave: the five weights always add up to 5.
  const int32_t weight = (5 - opaque) * 100;
  red += Red565(d) * weight;
  green += Green565(d) * weight;
  blue += Blue565(d) * weight;
  return Pack565(red / 500, green / 500, blue / 500);
}

// ---------------------------------------------------------------------------------------------
// Colours

uint16_t STGapiBuffer::PackColor(uint32_t colour) const {
  const uint32_t red = colour & 0xFF;
  const uint32_t green = (colour >> 8) & 0xFF;
  const uint32_t blue = (colour >> 16) & 0xFF;
  if (properties.ffFormat & kfDirect565) {
    // Five bits of green at the top of its six-bit field: the lowest green bit is always 0.
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 3) << 6 | (blue >> 3));
  }
  if (properties.ffFormat & kfDirect555) {
    return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
  }
  return 0;
}

uint16_t STGapiBuffer::ColorFromRGB(uint32_t colour) const { return properties.cBPP == 16 ? PackColor(colour) : 0; }

void STGapiBuffer::BlendAtCursor(uint16_t colour) {
  if (cursor == nullptr) return;
  const uint32_t a = Spread(colour);
  const uint32_t d = Spread(*cursor);
  // The subtraction may wrap; the mask repairs the borrows between fields.
  const uint32_t r = (d + (((a - d) * static_cast<uint32_t>(blendLevel)) >> 5)) & kSpreadMask;
  *cursor = static_cast<uint16_t>((r | r >> 16) & 0xFFFF);
}

uint16_t STGapiBuffer::BlendPercent(uint16_t a, uint16_t b, int32_t percent) const {
  if (percent == 0) return a;
  const bool is565 = (properties.ffFormat & kfDirect565) != 0;
  if (!is565 && (properties.ffFormat & kfDirect555) == 0) return 0;
  // Eight-bit-scaled fields of a pixel in the display's format.
  auto fields = [is565](uint16_t p, int32_t out[3]) {
    out[0] = is565 ? Red565(p) : (p >> 7) & 0xF8;
    out[1] = is565 ? Green565(p) : (p >> 2) & 0xF8;
    out[2] = (p & 0x1F) << 3;
  };
  int32_t fa[3], fb[3], mix[3];
  fields(a, fa);
  fields(b, fb);
  // percent is b's share.
  for (int i = 0; i < 3; ++i) mix[i] = ((100 - percent) * fa[i] + percent * fb[i]) / 100;
  if (is565) return Pack565(mix[0], mix[1], mix[2]);
  return static_cast<uint16_t>(((mix[0] >> 3) << 10 | (mix[1] & 0xF8) << 2 | (mix[2] >> 3)) & 0xFFFF);
}
