// The 16-bit graphics library: buffers laid out like the device frame buffer, images, blits and colours.
#include "gfx/STGapiBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// Moves a pixel level/32 of the way toward a spread colour in each field, rounding toward minus
// infinity: level 0 leaves the pixel, 32 gives the colour.
static uint16_t BlendSpread(uint32_t spreadColour, uint16_t pixel, uint32_t level) {
  const uint32_t d = Spread(pixel);
  // The subtraction may wrap; the mask repairs the borrows between fields.
  const uint32_t r = (d + (((spreadColour - d) * level) >> 5)) & kSpreadMask;
  return static_cast<uint16_t>((r | r >> 16) & 0xFFFF);
}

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

// Pixels covered by the clipped rectangles of every blit so far.
int64_t BlitPixelCount = 0;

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
  bool whole;            // nothing was cut off: the rectangle is drawn at the size asked for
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
  area->whole = cw == w && ch == h;
  BlitPixelCount += cw * ch;
  return Clip::kDraw;
}

// Sets every destination pixel of the area to op(destination pixel, source pixel). Op must not
// depend on where the pixel lies. Upright buffers (x pitch 1) get a unit-stride loop of their
// own, which the compiler turns into vector code; other geometries step by the pitch.
template <typename Op>
static void ForEachPixel(const BlitArea& a, Op op) {
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    if (a.destColumn == 1) {
      for (int32_t j = 0; j < a.w; ++j) d[j] = op(d[j], s[j]);
    } else {
      for (int32_t j = 0; j < a.w; ++j) d[j * a.destColumn] = op(d[j * a.destColumn], s[j]);
    }
  }
}

static void CopyOpaque(const BlitArea& a) {
  if (a.destColumn != 1) {
    ForEachPixel(a, [](uint16_t, uint16_t s) { return s; });
    return;
  }
  for (int32_t i = 0; i < a.h; ++i) {
    std::memcpy(a.dest + i * a.destRow, a.src + i * a.srcRow, static_cast<size_t>(a.w) * sizeof(uint16_t));
  }
}

// A key pixel keeps what is below it. Writing the old value back instead of skipping the store
// gives the same picture and a loop without branches.
static void CopyKeyed(const BlitArea& a, uint16_t key) {
  ForEachPixel(a, [key](uint16_t d, uint16_t s) { return s == key ? d : s; });
}

// Keys are compared with 16-bit pixels: 0xFFFF means no key, and a key outside 0-0xFFFF matches
// no pixel at all.
static bool KeyCanMatch(int32_t key) { return key >= 0 && key < kNoKey; }

int STGapiBuffer::BlitImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX, int32_t srcY,
                            int32_t key) {
  BlitArea area;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &area);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kDraw) {
    if (KeyCanMatch(key)) {
      CopyKeyed(area, static_cast<uint16_t>(key));
    } else {
      CopyOpaque(area);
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

// The coverage of a glyph pixel: the image's blue field, 0-31.
static uint32_t Coverage(uint16_t pixel) { return pixel & 0x1Fu; }

int STGapiBuffer::DrawImageTinted(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t red,
                                  int32_t green, int32_t blue, int32_t srcX, int32_t srcY) {
  const uint16_t colour = PackColor(static_cast<uint32_t>(blue & 0xFF) << 16 |
                                    static_cast<uint32_t>(green & 0xFF) << 8 | static_cast<uint32_t>(red & 0xFF));
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, true, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  // Each pixel moves toward the colour by its coverage, as BlendAtCursor does; the loop does the
  // same arithmetic itself rather than walking the buffer's cursor, so that it vectorises.
  const uint32_t spreadColour = Spread(colour);
  ForEachPixel(a, [spreadColour](uint16_t d, uint16_t s) { return BlendSpread(spreadColour, d, Coverage(s)); });
  // The cursor and blend level are left where a pixel-by-pixel walk leaves them: on the last pixel.
  const int32_t last = a.h - 1;
  cursor = a.dest + last * a.destRow + (a.w - 1) * a.destColumn;
  blendLevel = static_cast<int32_t>(Coverage(a.src[last * a.srcRow + a.w - 1]));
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

// ---------------------------------------------------------------------------------------------
// Soft-edged blit

namespace {

// The opaque pixels among a key pixel's four neighbours: how many, and the sums of their
// eight-bit-scaled fields.
struct NeighbourSum {
  int32_t opaque;
  int32_t red;
  int32_t green;
  int32_t blue;
};

// A key pixel next to the sprite: where it lies in the drawn rectangle and what its opaque
// neighbours bring to its average.
struct OutlinePixel {
  int32_t row;
  int32_t column;
  NeighbourSum sum;
};

// What a soft-edged draw of one rectangle of one picture does to each destination pixel. The
// picture never changes, so neither do the neighbours a key pixel averages: they are summed once,
// the first time the rectangle is drawn whole, and every later draw is two short passes.
//  1. Every pixel becomes (old & keep) | put. An opaque pixel has keep 0 and put itself; a key
//     pixel without opaque neighbours averages the destination with itself alone, which clears
//     green's lowest bit and nothing else (keep 0xFFDF); corners and outline pixels keep all.
//  2. Each outline pixel is averaged from its destination pixel and the stored sums.
struct SoftPlan {
  const uint16_t* src;  // the rectangle's first pixel in the picture
  ptrdiff_t srcRow;
  int32_t w;
  int32_t h;
  uint16_t key;
  std::vector<uint16_t> source;  // the rectangle's pixels the plan was made from, row after row
  std::vector<uint16_t> keep;
  std::vector<uint16_t> put;
  std::vector<OutlinePixel> outline;
};

}  // namespace

// What averaging with no opaque neighbour leaves of the destination pixel: all but green's lowest bit.
static constexpr uint16_t kAloneKeeps = 0xFFDF;
// Enough slots for every sprite the game draws soft-edged (two pieces) with room to spare; once all
// are used, a new rectangle takes the oldest slot.
static constexpr size_t kSoftPlanSlots = 8;
// Larger rectangles are always drawn pixel by pixel, which bounds the plans' memory.
static constexpr int64_t kSoftPlanMaxArea = 64 * 64;
// The plans made so far; a slot's vectors are allocated when it is first used and then reused.
static SoftPlan SoftPlans[kSoftPlanSlots];
// How many slots hold a plan, and the slot the next new rectangle takes once all do.
static size_t SoftPlansUsed = 0;
static size_t NextSoftPlanSlot = 0;

static NeighbourSum SumOpaqueNeighbours(const uint16_t (&neighbours)[4], int32_t key) {
  NeighbourSum sum = {0, 0, 0, 0};
  for (uint16_t n : neighbours) {
    if (n == key) continue;
    ++sum.opaque;
    sum.red += Red565(n);
    sum.green += Green565(n);
    sum.blue += Blue565(n);
  }
  return sum;
}

// The destination weighs what the opaque neighbours leave: the five weights always add up to 5.
// Weights are counted in hundredths, as the handheld did.
static uint16_t SoftAverage(uint16_t d, const NeighbourSum& n) {
  const int32_t weight = (5 - n.opaque) * 100;
  return Pack565((n.red * 100 + Red565(d) * weight) / 500, (n.green * 100 + Green565(d) * weight) / 500,
                 (n.blue * 100 + Blue565(d) * weight) / 500);
}

// The neighbours a key pixel at column j, row i of a w x h rectangle averages with; false for a
// corner, which stays as it is. Neighbours are looked for only inside the rectangle, so along its
// border the two neighbours across the border count as key.
static bool SoftNeighbours(const uint16_t* p, ptrdiff_t srcRow, int32_t i, int32_t j, int32_t w, int32_t h,
                           uint16_t key, uint16_t (&n)[4]) {
  const bool innerRow = i > 0 && i < h - 1;
  const bool innerColumn = j > 0 && j < w - 1;
  if (!innerRow && !innerColumn) return false;
  n[0] = innerColumn ? p[-1] : key;
  n[1] = innerColumn ? p[1] : key;
  n[2] = innerRow ? p[-srcRow] : key;
  n[3] = innerRow ? p[srcRow] : key;
  return true;
}

// The soft-edged draw pixel by pixel: for clipped rectangles, rectangles without a plan, and
// displays that are not RGB565.
static void SoftKeyedByPixel(const STGapiBuffer& buffer, const BlitArea& a, uint16_t key) {
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    for (int32_t j = 0; j < a.w; ++j) {
      uint16_t& out = d[j * a.destColumn];
      if (s[j] != key) {
        out = s[j];
        continue;
      }
      uint16_t n[4];
      if (SoftNeighbours(s + j, a.srcRow, i, j, a.w, a.h, key, n)) {
        out = buffer.SoftEdgeAverage(out, n[0], n[1], n[2], n[3], key);
      }
    }
  }
}

static void MakeSoftPlan(SoftPlan& plan, const BlitArea& a, uint16_t key) {
  plan.src = a.src;
  plan.srcRow = a.srcRow;
  plan.w = a.w;
  plan.h = a.h;
  plan.key = key;
  const size_t area = static_cast<size_t>(a.w) * static_cast<size_t>(a.h);
  plan.source.resize(area);
  plan.keep.resize(area);
  plan.put.resize(area);
  plan.outline.clear();
  size_t at = 0;
  for (int32_t i = 0; i < a.h; ++i) {
    for (int32_t j = 0; j < a.w; ++j, ++at) {
      const uint16_t* p = a.src + i * a.srcRow + j;
      plan.source[at] = *p;
      plan.put[at] = 0;
      plan.keep[at] = 0xFFFF;
      uint16_t n[4];
      if (*p != key) {
        plan.put[at] = *p;
        plan.keep[at] = 0;
      } else if (SoftNeighbours(p, a.srcRow, i, j, a.w, a.h, key, n)) {
        const NeighbourSum sum = SumOpaqueNeighbours(n, key);
        if (sum.opaque == 0) {
          plan.keep[at] = kAloneKeeps;
        } else {
          plan.outline.push_back({i, j, sum});
        }
      }
    }
  }
}

static bool SameRectangle(const SoftPlan& plan, const BlitArea& a, uint16_t key) {
  return plan.src == a.src && plan.srcRow == a.srcRow && plan.w == a.w && plan.h == a.h && plan.key == key;
}

// A picture may be freed and another loaded at the same address, so a plan holds only while the
// rectangle's pixels are still those it was made from.
static bool SamePixels(const SoftPlan& plan, const BlitArea& a) {
  const size_t rowBytes = static_cast<size_t>(a.w) * sizeof(uint16_t);
  for (int32_t i = 0; i < a.h; ++i) {
    if (std::memcmp(plan.source.data() + i * a.w, a.src + i * a.srcRow, rowBytes) != 0) return false;
  }
  return true;
}

// The plan for the area's rectangle, made now if there is none yet; null for a rectangle too large
// to plan.
static const SoftPlan* FindSoftPlan(const BlitArea& a, uint16_t key) {
  if (static_cast<int64_t>(a.w) * a.h > kSoftPlanMaxArea) return nullptr;
  for (size_t slot = 0; slot < SoftPlansUsed; ++slot) {
    SoftPlan& plan = SoftPlans[slot];
    if (!SameRectangle(plan, a, key)) continue;
    if (!SamePixels(plan, a)) MakeSoftPlan(plan, a, key);
    return &plan;
  }
  size_t slot = SoftPlansUsed;
  if (SoftPlansUsed < kSoftPlanSlots) {
    ++SoftPlansUsed;
  } else {
    slot = NextSoftPlanSlot;
    NextSoftPlanSlot = (NextSoftPlanSlot + 1) % kSoftPlanSlots;
  }
  MakeSoftPlan(SoftPlans[slot], a, key);
  return &SoftPlans[slot];
}

static void SoftKeyedByPlan(const BlitArea& a, const SoftPlan& plan) {
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* keep = plan.keep.data() + i * a.w;
    const uint16_t* put = plan.put.data() + i * a.w;
    if (a.destColumn == 1) {
      for (int32_t j = 0; j < a.w; ++j) d[j] = static_cast<uint16_t>((d[j] & keep[j]) | put[j]);
    } else {
      for (int32_t j = 0; j < a.w; ++j) {
        uint16_t& out = d[j * a.destColumn];
        out = static_cast<uint16_t>((out & keep[j]) | put[j]);
      }
    }
  }
  for (const OutlinePixel& o : plan.outline) {
    uint16_t& out = a.dest[o.row * a.destRow + o.column * a.destColumn];
    out = SoftAverage(out, o.sum);
  }
}

int STGapiBuffer::DrawImageSoftKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t key,
                                     int32_t srcX, int32_t srcY) {
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  if (!KeyCanMatch(key)) {
    CopyOpaque(a);
    return 1;
  }
  // A key pixel takes a little of its opaque neighbours' colour. Plans are made only for whole
  // rectangles, so that a sprite sliding past the screen's edge does not fill the cache, and only
  // for RGB565, the format their averages are stored in.
  const uint16_t k = static_cast<uint16_t>(key);
  const bool rgb565 = (properties.ffFormat & kfDirect565) != 0;
  const SoftPlan* plan = a.whole && rgb565 ? FindSoftPlan(a, k) : nullptr;
  if (plan != nullptr) {
    SoftKeyedByPlan(a, *plan);
  } else {
    SoftKeyedByPixel(*this, a, k);
  }
  return 1;
}

uint16_t STGapiBuffer::SoftEdgeAverage(uint16_t d, uint16_t n1, uint16_t n2, uint16_t n3, uint16_t n4,
                                       int32_t key) const {
  if ((properties.ffFormat & kfDirect565) == 0) return 0;
  const uint16_t neighbours[4] = {n1, n2, n3, n4};
  return SoftAverage(d, SumOpaqueNeighbours(neighbours, key));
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
  *cursor = BlendSpread(Spread(colour), *cursor, static_cast<uint32_t>(blendLevel));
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
