// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// True-colour canvases, coverage masks, palette reduction and the BMP writers.
#include "picture.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "fixmath.h"

namespace assetgen {

// Division truncates towards zero, so the rounding term takes the sign of the difference. From 0
// to 10 at t = 150 this gives 1627 / 255 = 6, and from 10 to 0 it gives 10 - 6 = 4. t = 0 returns
// a and t = 255 returns b exactly; t must stay within 0..255, as the result is not clamped.
Rgb Lerp(Rgb a, Rgb b, int t) {
  auto ch = [t](int x, int y) { return static_cast<uint8_t>(x + ((y - x) * t + (y > x ? 127 : -127)) / 255); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

Rgb Shade(Rgb c, int num) {
  // Adding 128 rounds to nearest before the shift. The clamp matters above 256: 200 * 384 / 256 is
  // 300, which would wrap in a byte and is held at 255.
  auto ch = [num](int x) { return static_cast<uint8_t>(Clamp((x * num + 128) >> 8, 0, 255)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

void Merge(Coverage& into, const Coverage& from, int dx, int dy) {
  for (int y = 0; y < into.height; ++y)
    for (int x = 0; x < into.width; ++x) {
      // The walk is over the destination, so its size never changes. At gives 0 outside the
      // source, which lets a shifted mask hang over any edge.
      int v = from.At(x - dx, y - dy);
      if (v > into.Ref(x, y)) into.Ref(x, y) = static_cast<uint8_t>(v);
    }
}

// Takes the largest value within the disc around each pixel. The result goes to a separate mask,
// since growing in place would feed grown pixels back in. The size stays the same, so growth past
// the border is cut off.
Coverage Dilate(const Coverage& c, int radius) {
  Coverage out(c.width, c.height);
  // Adding radius to the square rounds the disc out by about half a pixel. Radius 2 gives 6, so
  // offset (2, 1) with 5 is inside and (2, 2) with 8 is outside.
  int r2 = radius * radius + radius;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      int best = 0;
      for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
          if (i * i + j * j <= r2) best = std::max(best, c.At(x + i, y + j));
      out.Ref(x, y) = static_cast<uint8_t>(best);
    }
  return out;
}

void Picture::Paint(const Coverage& m, int x, int y, Rgb c, int opacity) {
  for (int j = 0; j < m.height; ++j)
    for (int i = 0; i < m.width; ++i) {
      // Mask and opacity multiply: 128 at opacity 150 gives 75. Blend drops pixels that fall
      // outside the picture.
      int a = m.v[static_cast<size_t>(j) * m.width + i] * opacity / 255;
      Blend(x + i, y + j, c, a);
    }
}

void Picture::Place(const Picture& p, int x, int y, const Rgb* skip) {
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i) {
      Rgb c = p.At(i, j);
      // Only an exact match is skipped, so a pixel already mixed with the skip colour is still
      // copied.
      if (skip && c == *skip) continue;
      Set(x + i, y + j, c);
    }
}

// The rectangle must lie inside the picture, because At does no bounds check.
Picture Picture::Crop(int x, int y, int w, int h) const {
  Picture out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, At(x + i, y + j));
  return out;
}

namespace {

// Red lands in the highest byte, so packed values sort by red, then green, then blue. Quantize
// unpacks them with the same shifts.
uint32_t Pack(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// One distinct colour and the number of pixels that have it.
struct Entry {
  Rgb c;
  uint32_t n;
};

int Channel(Rgb c, int k) { return k == 0 ? c.r : (k == 1 ? c.g : c.b); }

// Median cut over the distinct colours, weighted by how often each occurs.
std::vector<Rgb> MedianCut(std::vector<Entry> colours, int wanted) {
  // A half-open range of colours. The boxes always divide the whole vector between them, so
  // sorting inside one leaves the others intact.
  struct Box {
    size_t lo, hi;
  };
  std::vector<Box> boxes{{0, colours.size()}};
  // Returns the widest weighted channel range and stores that channel. Green counts 4, red 3 and
  // blue 2: ranges of 40 red, 30 green and 50 blue score 120, 120 and 100, and red wins the tie
  // because it is tested first.
  auto spread = [&](const Box& b, int* channel) {
    int best = -1;
    for (int k = 0; k < 3; ++k) {
      int mn = 255, mx = 0;
      for (size_t i = b.lo; i < b.hi; ++i) {
        mn = std::min(mn, Channel(colours[i].c, k));
        mx = std::max(mx, Channel(colours[i].c, k));
      }
      int weight = k == 1 ? 4 : (k == 0 ? 3 : 2);
      if ((mx - mn) * weight > best) {
        best = (mx - mn) * weight;
        *channel = k;
      }
    }
    return best;
  };
  while (static_cast<int>(boxes.size()) < wanted) {
    int pick = -1, channel = 0;
    uint64_t bestScore = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A box with a single colour cannot be divided.
      if (boxes[b].hi - boxes[b].lo < 2) continue;
      int ch = 0;
      uint64_t pixels = 0;
      for (size_t i = boxes[b].lo; i < boxes[b].hi; ++i) pixels += colours[i].n;
      // Favours boxes that are both wide and well populated, with the root damping large flat
      // areas. Multiplying by 64 first keeps precision in the integer root.
      uint64_t score = static_cast<uint64_t>(spread(boxes[b], &ch)) * Isqrt(pixels * 64 + 1);
      if (score > bestScore) {
        bestScore = score;
        pick = static_cast<int>(b);
        channel = ch;
      }
    }
    if (pick < 0) break;
    Box box = boxes[pick];
    // The packed value breaks ties, and as the colours are distinct the order is fully determined.
    // The palette therefore does not depend on how std::sort treats equal elements.
    std::sort(colours.begin() + box.lo, colours.begin() + box.hi, [channel](const Entry& a, const Entry& b) {
      int ca = Channel(a.c, channel), cb = Channel(b.c, channel);
      return ca != cb ? ca < cb : Pack(a.c) < Pack(b.c);
    });
    uint64_t total = 0, run = 0;
    for (size_t i = box.lo; i < box.hi; ++i) total += colours[i].n;
    size_t cut = box.lo + 1;
    // Cuts where the running count reaches half the pixels. Stopping before the last entry keeps
    // both halves non-empty: counts 1, 1, 8 never reach half within the loop and split into two
    // colours and one.
    for (size_t i = box.lo; i < box.hi - 1; ++i) {
      run += colours[i].n;
      cut = i + 1;
      if (run * 2 >= total) break;
    }
    boxes[pick] = {box.lo, cut};
    boxes.push_back({cut, box.hi});
  }
  std::vector<Rgb> palette;
  for (const Box& b : boxes) {
    uint64_t n = 0, r = 0, g = 0, bl = 0;
    for (size_t i = b.lo; i < b.hi; ++i) {
      n += colours[i].n;
      r += uint64_t{colours[i].c.r} * colours[i].n;
      g += uint64_t{colours[i].c.g} * colours[i].n;
      bl += uint64_t{colours[i].c.b} * colours[i].n;
    }
    // Averages by pixel count, with n / 2 added to round to nearest. n is not zero, since each box
    // keeps at least one counted colour.
    palette.push_back({static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                       static_cast<uint8_t>((bl + n / 2) / n)});
  }
  return palette;
}

// BMP fields are little-endian: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

// Headers, palette and bottom-up rows; rowBytes(y) supplies the packed bytes of row y.
template <typename RowFn>
bool WriteBmp(const std::string& path, int w, int h, int bpp, const std::vector<Rgb>& palette, RowFn rowBytes) {
  // BMP rows are padded to a multiple of 4 bytes. A row of 1770 pixels at 4 bits needs 885 bytes
  // and takes 7111 / 32 * 4 = 888.
  int stride = (w * bpp + 31) / 32 * 4;
  uint32_t paletteBytes = static_cast<uint32_t>(palette.size()) * 4;
  uint32_t offset = 14 + 40 + paletteBytes;
  uint32_t imageBytes = static_cast<uint32_t>(stride) * h;
  std::vector<uint8_t> o;
  o.push_back('B');
  o.push_back('M');
  Put32(o, offset + imageBytes);
  Put32(o, 0);
  Put32(o, offset);
  Put32(o, 40);
  Put32(o, static_cast<uint32_t>(w));
  Put32(o, static_cast<uint32_t>(h));
  Put16(o, 1);
  Put16(o, static_cast<uint32_t>(bpp));
  Put32(o, 0);
  Put32(o, imageBytes);
  Put32(o, 2835);
  Put32(o, 2835);
  Put32(o, static_cast<uint32_t>(palette.size()));
  Put32(o, 0);
  for (Rgb c : palette) {
    o.push_back(c.b);
    o.push_back(c.g);
    o.push_back(c.r);
    o.push_back(0);
  }
  // A positive height in the header means the bottom row is stored first.
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row = rowBytes(y);
    // The row functions return pixel bytes only; the zero padding up to the stride is added here.
    row.resize(static_cast<size_t>(stride), 0);
    o.insert(o.end(), row.begin(), row.end());
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
  // A failed open leaves the stream in a failed state through the write, so this one test covers
  // that as well.
  return static_cast<bool>(f);
}

}  // namespace

Indexed Quantize(const Picture& p, bool keyed) {
  std::map<uint32_t, uint32_t> counts;
  // Key pixels are not counted, so they neither take a palette entry nor pull an average towards
  // the key.
  for (Rgb c : p.px)
    if (!(keyed && c == kKey)) ++counts[Pack(c)];
  std::vector<Entry> colours;
  for (auto [k, n] : counts)
    colours.push_back({{static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)}, n});
  int room = keyed ? 255 : 256;
  Indexed out;
  // With few enough colours the palette is exact and the picture is stored without loss.
  if (static_cast<int>(colours.size()) <= room) {
    for (const Entry& e : colours) out.palette.push_back(e.c);
  } else {
    out.palette = MedianCut(colours, room);
  }
  // A picture made entirely of the key colour leaves no counted colours; this gives it a black
  // entry 0, with the key at 1.
  if (out.palette.empty()) out.palette.push_back({});
  int keyIndex = -1;
  if (keyed) {
    keyIndex = static_cast<int>(out.palette.size());
    out.palette.push_back(kKey);
  }
  // The search runs once per distinct colour, not once per pixel.
  std::map<uint32_t, uint8_t> nearest;
  for (auto [k, n] : counts) {
    Rgb c{static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)};
    int best = 0;
    int64_t bestD = INT64_MAX;
    for (int i = 0; i < static_cast<int>(out.palette.size()); ++i) {
      // Without this skip, a colour close to the key could be mapped to it and turn transparent in
      // the game.
      if (i == keyIndex) continue;
      Rgb q = out.palette[i];
      int64_t dr = c.r - q.r, dg = c.g - q.g, db = c.b - q.b;
      // Uses the same channel weights as the spread in MedianCut. An exact palette entry has
      // distance 0 and always wins.
      int64_t d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
    nearest[k] = static_cast<uint8_t>(best);
  }
  out.index.reserve(p.px.size());
  for (Rgb c : p.px)
    out.index.push_back(keyed && c == kKey ? static_cast<uint8_t>(keyIndex) : nearest[Pack(c)]);
  return out;
}

bool WriteBmp24(const std::string& path, const Picture& p) {
  return WriteBmp(path, p.width, p.height, 24, {}, [&](int y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < p.width; ++x) {
      Rgb c = p.At(x, y);
      row.push_back(c.b);
      row.push_back(c.g);
      row.push_back(c.r);
    }
    return row;
  });
}

bool WriteBmp8(const std::string& path, const Picture& p, bool keyed) {
  Indexed q = Quantize(p, keyed);
  return WriteBmp(path, p.width, p.height, 8, q.palette, [&](int y) {
    auto first = q.index.begin() + static_cast<ptrdiff_t>(y) * p.width;
    return std::vector<uint8_t>(first, first + p.width);
  });
}

bool WriteBmp4Grey(const std::string& path, int w, int h, const std::vector<uint8_t>& levels) {
  std::vector<Rgb> greys;
  for (int i = 0; i < 16; ++i) greys.push_back({static_cast<uint8_t>(i * 17), static_cast<uint8_t>(i * 17), static_cast<uint8_t>(i * 17)});
  return WriteBmp(path, w, h, 4, greys, [&](int y) {
    std::vector<uint8_t> row(static_cast<size_t>((w + 1) / 2), 0);
    for (int x = 0; x < w; ++x) {
      // The mask keeps a level above 15 from spilling into the neighbouring pixel's half of the
      // byte. The left pixel takes the high half: levels 3 and 10 pack to 0x3A.
      uint8_t v = levels[static_cast<size_t>(y) * w + x] & 15;
      row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
    }
    return row;
  });
}

bool WriteBmp1Black(const std::string& path, int w, int h) {
  // The zero bytes select entry 0, which is black.
  return WriteBmp(path, w, h, 1, {{0, 0, 0}, {255, 255, 255}},
                  [&](int) { return std::vector<uint8_t>(static_cast<size_t>((w + 7) / 8), 0); });
}

}  // namespace assetgen
