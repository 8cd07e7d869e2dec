// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The soft-edged blit: key pixels beside a sprite take a little of its colour, planned once per rectangle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/STGapiBuffer.h"
#include "gfx/blit_area.h"
#include "gfx/pixel_math.h"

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
// The handheld counted the weights in hundredths, (100 * sum + 100 * (5 - opaque) * field) / 500;
// every term is a whole non-negative number, so dividing the hundredths out first gives the same
// result with less arithmetic.
static uint16_t SoftAverage(uint16_t d, const NeighbourSum& n) {
  const uint32_t weight = static_cast<uint32_t>(5 - n.opaque);
  auto mix = [weight](int32_t sum, int32_t field) {
    return static_cast<int32_t>((static_cast<uint32_t>(sum) + static_cast<uint32_t>(field) * weight) / 5);
  };
  return Pack565(mix(n.red, Red565(d)), mix(n.green, Green565(d)), mix(n.blue, Blue565(d)));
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
