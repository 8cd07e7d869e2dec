// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The device's own BMP decoder against the SDL library's reader, which decoded the pictures
// before: the same blue-green-red rows for every picture of the game and for every layout the
// decoder takes, and the same refusals.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/bmp_decoder.h"
#include "device/resources.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  Bytes bgr;
  bool operator==(const Decoded& o) const { return ok == o.ok && (!ok || (width == o.width && height == o.height && bgr == o.bgr)); }
};

Decoded Ours(const Bytes& file) {
  Decoded d;
  d.ok = DecodeBmp(file.data(), file.size(), &d.width, &d.height, &d.bgr);
  return d;
}

// SDL's reader, converted to blue-green-red rows as the game's decoder used to do it.
Decoded Sdls(const Bytes& file) {
  Decoded d;
  SDL_Surface* surface = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (!surface) return d;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0);
  SDL_FreeSurface(surface);
  if (!converted) return d;
  d.ok = true;
  d.width = converted->w;
  d.height = converted->h;
  for (int y = 0; y < converted->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
    d.bgr.insert(d.bgr.end(), row, row + 3 * converted->w);
  }
  SDL_FreeSurface(converted);
  return d;
}

void Put(Bytes& f, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A BMP of the given layout whose pixel bytes count up from `seed` (every value of a depth
// appears in a picture that large), with the palette entries `paletteEntries` long.
struct Layout {
  const char* name;
  int width, height, bpp;
  uint32_t infoSize = 40;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;       // written into the header
  uint32_t paletteEntries = 0;    // entries actually stored
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, and alpha in a header of 56 bytes or more
  bool topDown = false;
};

Bytes Make(const Layout& l, int seed = 7) {
  const size_t entry = l.infoSize == 12 ? 3 : 4;
  const size_t maskBytes = l.compression == 3 && l.infoSize == 40 ? 12 : 0;
  const size_t offset = 14 + l.infoSize + maskBytes + l.paletteEntries * entry;
  const size_t stride = (static_cast<size_t>(l.width) * l.bpp + 31) / 32 * 4;
  Bytes f(offset + stride * l.height, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put(f, 2, static_cast<uint32_t>(f.size()), 4);
  Put(f, 10, static_cast<uint32_t>(offset), 4);
  Put(f, 14, l.infoSize, 4);
  if (l.infoSize == 12) {
    Put(f, 18, l.width, 2);
    Put(f, 20, l.height, 2);
    Put(f, 22, 1, 2);
    Put(f, 24, l.bpp, 2);
  } else {
    Put(f, 18, l.width, 4);
    Put(f, 22, static_cast<uint32_t>(l.topDown ? -l.height : l.height), 4);
    Put(f, 26, 1, 2);
    Put(f, 28, l.bpp, 2);
    Put(f, 30, l.compression, 4);
    Put(f, 46, l.coloursUsed, 4);
    if (l.compression == 3)
      for (int i = 0; i < (l.infoSize >= 56 ? 4 : 3); ++i) Put(f, 54 + 4 * i, l.masks[i], 4);
  }
  const size_t palette = 14 + l.infoSize + maskBytes;
  for (size_t i = 0; i < l.paletteEntries; ++i)
    for (size_t c = 0; c < entry; ++c) f[palette + i * entry + c] = static_cast<unsigned char>(37 * i + 91 * c + 5);
  for (size_t i = offset; i < f.size(); ++i) f[i] = static_cast<unsigned char>(seed + 13 * (i - offset));
  // Indices past the colours used would be refused: keep them inside.
  if (l.bpp <= 8 && l.coloursUsed != 0) {
    for (size_t i = offset; i < f.size(); ++i) {
      unsigned char b = 0;
      for (int at = 0; at < 8; at += l.bpp) {
        const unsigned field = ((f[i] >> at) & ((1u << l.bpp) - 1)) % l.coloursUsed;
        b = static_cast<unsigned char>(b | field << at);
      }
      f[i] = b;
    }
  }
  return f;
}

class BmpDecoder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_Init(0); }
  static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(BmpDecoder, TheGamesPicturesDecodeAsSdlDecodedThem) {
  int count = 0;
  for (const EmbeddedResource* r = kEmbeddedBitmaps; r->id != 0; ++r, ++count) {
    const Bytes file(r->data, r->data + r->size);
    const Decoded ours = Ours(file);
    EXPECT_TRUE(ours.ok) << r->id;
    EXPECT_TRUE(ours == Sdls(file)) << "picture " << r->id;
  }
  EXPECT_GT(count, 10);
}

TEST_F(BmpDecoder, EveryLayoutDecodesAsSdlDecodesIt) {
  const Layout layouts[] = {
      {"1-bit, two colours", 13, 5, 1, 40, 0, 2, 2},
      {"1-bit, no count (the depth's colours)", 9, 3, 1, 40, 0, 0, 2},
      {"2-bit", 11, 4, 2, 40, 0, 4, 4},
      {"4-bit, 16 colours", 7, 6, 4, 40, 0, 16, 16},
      {"4-bit, 5 colours", 7, 6, 4, 40, 0, 5, 5},
      {"8-bit, 256 colours", 31, 9, 8, 40, 0, 0, 256},
      {"8-bit, 17 colours", 30, 9, 8, 40, 0, 17, 17},
      {"8-bit, a short palette read on into the pixels", 16, 16, 8, 40, 0, 0, 20},
      {"8-bit, 3-byte palette of the old header", 10, 8, 8, 12, 0, 0, 256},
      {"24-bit, odd width", 5, 3, 24},
      {"24-bit, top-down", 6, 4, 24, 40, 0, 0, 0, {}, true},
      {"24-bit, 124-byte header", 3, 3, 24, 124},
      {"16-bit, the default 5-5-5", 21, 7, 16},
      {"16-bit, 5-6-5 masks", 21, 7, 16, 40, 3, 0, 0, {0xF800, 0x07E0, 0x001F}},
      {"16-bit, 4-4-4-4 masks in a 56-byte header", 8, 8, 16, 56, 3, 0, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}},
      {"32-bit, the default", 9, 4, 32},
      {"32-bit, masks", 9, 4, 32, 40, 3, 0, 0, {0x00FF0000, 0x0000FF00, 0x000000FF}},
      {"32-bit, masks the other way round", 9, 4, 32, 108, 3, 0, 0, {0x000000FF, 0x0000FF00, 0x00FF0000}},
  };
  for (const Layout& l : layouts) {
    const Bytes file = Make(l);
    const Decoded ours = Ours(file);
    const Decoded sdls = Sdls(file);
    EXPECT_TRUE(sdls.ok) << l.name << ": " << SDL_GetError();
    EXPECT_TRUE(ours.ok) << l.name;
    EXPECT_TRUE(ours == sdls) << l.name;
  }
}

TEST_F(BmpDecoder, RefusesWhatSdlRefused) {
  Bytes outside = Make({"4-bit, 5 colours", 4, 2, 4, 40, 0, 5, 5});
  outside[outside.size() - 8] = 0x70;  // index 7 of 5 colours
  Bytes high = Make({"8-bit, 17 colours", 4, 2, 8, 40, 0, 17, 17});
  high[high.size() - 1] = 200;
  Bytes cut = Make({"24-bit", 5, 3, 24});
  cut.resize(cut.size() - 1);
  Bytes noWidth = Make({"24-bit", 5, 3, 24});
  Put(noWidth, 18, 0, 4);
  for (const Bytes& bad : {outside, high, cut, noWidth}) {
    EXPECT_FALSE(Ours(bad).ok);
    EXPECT_FALSE(Sdls(bad).ok);
  }
  // Run-length pictures are none of the handheld's: the loader's check never let one through.
  EXPECT_FALSE(Ours(Make({"8-bit RLE", 4, 4, 8, 40, 1, 0, 256})).ok);
}

}  // namespace
