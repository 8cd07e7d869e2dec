// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Loading pictures: BMP files of every depth into images, and damaged files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/STGapiBuffer.h"
#include "device/profile.h"
#include "device/resources.h"

namespace {

// Builds BMP files in memory, loads them through the bitmap functions and compares the resulting
// 16-bit pixels with the colours that went in. WriteBmp lays out headers, palette and rows; Load
// turns such a file into a bitmap, then into an Image that the caller frees with ReleaseImage. The
// same picture is written at several depths and in both row orders, so the loader has to undo
// padding, palettes and bottom-up storage alike. Damaged files start from a good one with a single
// field overwritten or the end cut off, and must give no bitmap.
struct Rgb {
  uint8_t r, g, b;
};

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& f, size_t at, uint32_t v) {
  // BMP numbers are stored low byte first: 0x1234 becomes 34 12. The caller makes sure the bytes
  // exist.
  f[at] = static_cast<unsigned char>(v);
  f[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Writes a BMP file with a 40-byte header. `indices` holds the picture top row first, as indices
// into `palette`; depths of 8 bits or fewer store the palette, 24 bits store the colours themselves.
Bytes WriteBmp(int width, int height, int bpp, const std::vector<Rgb>& palette, const std::vector<int>& indices,
               bool topDown = false) {
  // Rows are padded to a multiple of four bytes. Seven pixels at 24 bits are 168 bits: (168 + 31)
  // / 32 = 5 or 6 whole words by division, here 6, so 24 bytes for 21 used.
  const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  const size_t colours = bpp <= 8 ? palette.size() : 0;
  const size_t offset = 14 + 40 + colours * 4;
  // Filling with zeros also settles what is not written later: no compression, empty reserved
  // bytes and black padding. The packed depths below rely on it as well.
  Bytes f(offset + stride * height, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, static_cast<uint32_t>(offset));
  Put32(f, 14, 40);
  Put32(f, 18, static_cast<uint32_t>(width));
  // A negative height marks rows stored top first; the cast keeps its two's complement bits, so -5
  // is written as 0xFFFFFFFB.
  Put32(f, 22, static_cast<uint32_t>(topDown ? -height : height));
  Put16(f, 26, 1);
  Put16(f, 28, static_cast<uint32_t>(bpp));
  Put32(f, 34, static_cast<uint32_t>(stride * height));
  Put32(f, 46, static_cast<uint32_t>(colours));
  for (size_t i = 0; i < colours; ++i) {
    // Palette entries are blue, green, red and a fourth byte that stays 0.
    f[54 + 4 * i] = palette[i].b;
    f[54 + 4 * i + 1] = palette[i].g;
    f[54 + 4 * i + 2] = palette[i].r;
  }
  for (int y = 0; y < height; ++y) {
    // Normally the bottom row comes first in the file, so picture row 0 goes to the last place.
    unsigned char* row = f.data() + offset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const int index = indices[static_cast<size_t>(y * width + x)];
      if (bpp == 24) {
        row[3 * x] = palette[index].b;
        row[3 * x + 1] = palette[index].g;
        row[3 * x + 2] = palette[index].r;
      } else {
        const int perByte = 8 / bpp;
        // At 4 bits, x = 0 gives shift 4 and x = 1 gives shift 0. At 1 bit, x = 2 gives shift 5.
        // At 8 bits the shift is 0 throughout.
        const int shift = 8 - bpp * (x % perByte + 1);  // leftmost pixel in the high bits
        // Several pixels may share the byte, so each is added with OR to those already there.
        row[x / perByte] |= static_cast<unsigned char>(index << shift);
      }
    }
  }
  return f;
}

// Loads a BMP held in a heap block of exactly its size, so that reading past it is caught.
Image* Load(const Bytes& file) {
  std::vector<unsigned char> exact(file);
  HBITMAP bitmap = LoadBitmapFromMemory(exact.data(), exact.size());
  Image* image = BackBuffer.ImageFromBitmap(bitmap);
  // The bitmap goes before the image is returned, so the callers depend on the image having pixels
  // of its own.
  DeleteBitmap(bitmap);
  return image;
}

class Loader : public ::testing::Test {
 protected:
  // The expected pixels in these tests assume this model's 16-bit 565 format. Converting needs no
  // off-screen memory.
  void SetUp() override {
    SelectProfile(FindProfile("240x320"));
    ReconstructDisplayBuffers();
  }
};

TEST_F(Loader, EveryDepthGivesTheSamePixels) {
  // 7 x 5: odd rows, so every depth pads its rows. The two colours sit at different palette places.
  const int w = 7, h = 5;
  std::vector<int> twoColours(w * h);
  for (int i = 0; i < w * h; ++i) twoColours[i] = (i % 3 == 0) ? 1 : 0;
  const std::vector<Rgb> palette2 = {{255, 255, 255}, {128, 0, 128}};
  // The filler colour occurs nowhere in the picture, so a wrong palette index shows up as a wrong
  // pixel.
  std::vector<Rgb> palette16(16, Rgb{1, 2, 3});
  palette16[5] = palette2[0];
  palette16[12] = palette2[1];
  std::vector<Rgb> palette256(256, Rgb{9, 9, 9});
  palette256[200] = palette2[0];
  palette256[7] = palette2[1];
  std::vector<int> at16(twoColours), at256(twoColours);
  // Colour 1 moves to entry 12 and colour 0 to entry 5, matching the two palette lines above; the
  // 8-bit version does the same with 7 and 200.
  for (int& i : at16) i = i ? 12 : 5;
  for (int& i : at256) i = i ? 7 : 200;

  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"1-bit", WriteBmp(w, h, 1, palette2, twoColours)},
      {"4-bit", WriteBmp(w, h, 4, palette16, at16)},
      {"8-bit", WriteBmp(w, h, 8, palette256, at256)},
      {"8-bit top-down", WriteBmp(w, h, 8, palette256, at256, true)},
      {"24-bit", WriteBmp(w, h, 24, palette2, twoColours)},
      {"24-bit top-down", WriteBmp(w, h, 24, palette2, twoColours, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image* image = Load(c.file);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    // The image has no row padding, so one running index matches the source list. The files do
    // pad: 7 pixels take 4, 4, 8 and 24 bytes a row at 1, 4, 8 and 24 bits.
    for (int i = 0; i < w * h; ++i) {
      // RGB (128, 0, 128) is the sprite key; white keeps only five bits of green.
      EXPECT_EQ(image->pixels[i], twoColours[i] ? 0x8010 : 0xFFDF) << i;
    }
    ReleaseImage(image);
  }
}

TEST_F(Loader, ManyColoursThroughAPalette) {
  std::vector<Rgb> palette;
  for (int i = 0; i < 16; ++i) {
    palette.push_back(
        {static_cast<uint8_t>(i * 16 + 8), static_cast<uint8_t>(255 - i * 15), static_cast<uint8_t>(i * 9)});
  }
  std::vector<int> indices(9 * 4);
  // Since 5 and 16 share no factor, any 16 pixels in a row use all 16 palette entries.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>((i * 5) % 16);
  Image* four = Load(WriteBmp(9, 4, 4, palette, indices));
  Image* eight = Load(WriteBmp(9, 4, 8, palette, indices));
  Image* direct = Load(WriteBmp(9, 4, 24, palette, indices));
  // All three are checked before the loop reads through their pointers.
  ASSERT_TRUE(four && eight && direct && four->pixels && eight->pixels && direct->pixels);
  for (size_t i = 0; i < indices.size(); ++i) {
    const Rgb& c = palette[indices[i]];
    // Green is cut to five bits like red and blue, then shifted by 6, which leaves its lowest bit
    // 0. Entry 1 is (24, 240, 9): 3 << 11 | 30 << 6 | 1 = 0x1F81.
    const uint16_t want = static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3));
    EXPECT_EQ(direct->pixels[i], want) << i;
    EXPECT_EQ(four->pixels[i], want) << i;
    EXPECT_EQ(eight->pixels[i], want) << i;
  }
  ReleaseImage(four);
  ReleaseImage(eight);
  ReleaseImage(direct);
}

TEST_F(Loader, OddWidthRowsFollowEachOtherWithoutGaps) {
  // Every pixel says where it is: red and blue from the column, green from the row.
  const int w = 175, h = 3;
  std::vector<Rgb> colours;
  std::vector<int> indices;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The index is the pixel's own position, so the palette serves as a plain list of pixel
      // colours. That works because 24-bit files store colours directly and are not held to 256
      // entries.
      indices.push_back(static_cast<int>(colours.size()));
      // The column stays below 175 and the row value reaches 160 at most, so nothing wraps in a
      // byte.
      colours.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y * 80), static_cast<uint8_t>(255 - x)});
    }
  }
  // Both row orders must give the same image, top row first. A row holds 525 bytes of colour and 3
  // of padding, and failing to skip those would shift the second row.
  for (bool topDown : {false, true}) {
    Image* image = Load(WriteBmp(w, h, 24, colours, indices, topDown));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->width, 175);
    for (int i = 0; i < w * h; ++i) {
      const Rgb& c = colours[i];
      ASSERT_EQ(image->pixels[i], (c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3)) << i << " top-down " << topDown;
    }
    ReleaseImage(image);
  }
}

TEST_F(Loader, TheDibHasRoundedBottomUpRows) {
  const std::vector<Rgb> palette = {{10, 20, 30}, {40, 50, 60}};
  const std::vector<int> indices = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};  // 5 x 2: top row colour 0
  const Bytes file = WriteBmp(5, 2, 24, palette, indices);
  HBITMAP bitmap = LoadBitmapFromMemory(file.data(), file.size());
  ASSERT_NE(bitmap, nullptr);
  // Receives the picture's true width and height, not the rounded row length: 5, although the rows
  // hold 8 pixels.
  int32_t size[2] = {0, 0};
  HDIB dib = nullptr;
  const unsigned char* bits = BitmapToDib(bitmap, size, &dib);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(size[0], 5);
  EXPECT_EQ(size[1], 2);
  // 8 pixels a row; the bottom row first; past the picture's width, black.
  const unsigned char bottom[24] = {60, 50, 40, 60, 50, 40, 60, 50, 40, 60, 50, 40, 60, 50, 40};
  // Fifteen bytes are given, five pixels in blue, green, red order; C++ sets the other nine to 0,
  // which is the black part of the row.
  const unsigned char top[24] = {30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10};
  EXPECT_EQ(std::memcmp(bits, bottom, 24), 0);
  // Eight pixels of three bytes make a 24-byte row, so the top row starts at byte 24.
  EXPECT_EQ(std::memcmp(bits + 24, top, 24), 0);
  DeleteDib(dib);
  DeleteBitmap(bitmap);
}

TEST_F(Loader, DamagedFilesGiveNoPicture) {
  const std::vector<Rgb> palette = {{1, 2, 3}, {4, 5, 6}};
  const Bytes good24 = WriteBmp(4, 4, 24, palette, std::vector<int>(16, 1));
  const Bytes good8 = WriteBmp(4, 4, 8, palette, std::vector<int>(16, 1));
  // The undamaged files must load first, otherwise the refusals below would prove nothing about
  // the damage.
  for (const Bytes* good : {&good24, &good8}) {
    Image* image = Load(*good);
    ASSERT_TRUE(image != nullptr && image->pixels != nullptr);
    ReleaseImage(image);
  }

  // The file is passed by value, so the good one stays intact for the next case. Four bytes are
  // written whatever the field's size: a depth set at 28 also puts zeros in the low half of the
  // compression field at 30.
  auto with = [](Bytes f, size_t at, uint32_t value) {
    Put32(f, at, value);
    return f;
  };
  auto cut = [](Bytes f, size_t size) {
    f.resize(size);
    return f;
  };
  struct Case {
    const char* what;
    Bytes file;
  };
  // good24 is 54 + 4 * 12 = 102 bytes long, so a cut at 10 or 30 ends inside the headers. good8
  // has two palette entries and pixels from byte 62, so 0xC8 there asks for entry 200. A palette
  // of 256 entries would need 1024 bytes after the header in a file of 78. Two sides of 0x40000000
  // multiply to a value that is 0 in 32 bits.
  const Case cases[] = {
      {"empty", Bytes()},
      {"file header cut short", cut(good24, 10)},
      {"info header cut short", cut(good24, 30)},
      {"rows cut short", cut(good24, good24.size() - 5)},
      {"not a BMP", with(good24, 0, 0x00004D43)},
      {"file size beyond the file", with(good24, 2, 100000)},
      {"pixel offset beyond the file", with(good24, 10, 5000)},
      {"pixel offset at the end", with(good24, 10, static_cast<uint32_t>(good24.size()))},
      {"pixel offset inside the header", with(good24, 10, 20)},
      {"pixel offset huge", with(good24, 10, 0xFFFFFFF0)},
      {"header size zero", with(good24, 14, 0)},
      {"header size huge", with(good24, 14, 0x7FFFFFFF)},
      {"zero width", with(good24, 18, 0)},
      {"negative width", with(good24, 18, static_cast<uint32_t>(-4))},
      {"huge width", with(good24, 18, 100000)},
      {"zero height", with(good24, 22, 0)},
      {"most negative height", with(good24, 22, 0x80000000)},
      {"huge height", with(good24, 22, 70000)},
      {"width x height overflowing", with(with(good24, 18, 0x40000000), 22, 0x40000000)},
      {"odd depth", with(good24, 28, 7)},
      {"run-length compression", with(good8, 30, 1)},
      {"palette larger than the depth allows", with(good8, 46, 1000)},
      {"palette past the end", with(good8, 46, 256)},
      {"colour index outside the palette", with(good8, 62, 0xC8C8C8C8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy of exactly the file's length lets a memory checker notice any read past the end.
    std::vector<unsigned char> exact(c.file);
    HBITMAP bitmap = LoadBitmapFromMemory(exact.empty() ? nullptr : exact.data(), exact.size());
    EXPECT_EQ(bitmap, nullptr);
    DeleteBitmap(bitmap);
  }
}

TEST_F(Loader, MissingPicturesAndRefusals) {
  EXPECT_EQ(LoadBitmapResource(-1), nullptr);
  EXPECT_EQ(LoadBitmapResource(0), nullptr);
  EXPECT_EQ(BackBuffer.ImageFromBitmap(nullptr), nullptr);
  const unsigned char bits[12] = {};
  // A zero width, a zero height and missing bits are each refused while the other two arguments
  // are valid.
  EXPECT_EQ(BackBuffer.DibToPixels(0, 1, bits), nullptr);
  EXPECT_EQ(BackBuffer.DibToPixels(1, 0, bits), nullptr);
  EXPECT_EQ(BackBuffer.DibToPixels(1, 1, nullptr), nullptr);

  // On a display that is not 16 bits per pixel the picture comes back without pixels.
  const std::vector<Rgb> palette = {{1, 2, 3}};
  BackBuffer.properties.cBPP = 8;
  Image* image = Load(WriteBmp(2, 2, 24, palette, std::vector<int>(4, 0)));
  ASSERT_NE(image, nullptr);
  // The size is filled in although the pixels are missing, so callers must test pixels as well as
  // the image itself.
  EXPECT_EQ(image->pixels, nullptr);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(BackBuffer.DrawImage(0, 0, 2, 2, image, 0, 0), 0);
  // An image without pixels was still allocated and has to be released like any other.
  ReleaseImage(image);
}

TEST_F(Loader, EveryEmbeddedPictureLoads) {
  // The table has no count; an entry with id 0 ends it.
  for (const EmbeddedResource* r = kEmbeddedBitmaps; r->id != 0; ++r) {
    HBITMAP bitmap = LoadBitmapResource(r->id);
    EXPECT_NE(bitmap, nullptr) << r->id;
    Image* image = BackBuffer.ImageFromBitmap(bitmap);
    // A missing image stops the test here because the next line reads through the pointer, whereas
    // a missing bitmap above is merely recorded.
    ASSERT_NE(image, nullptr) << r->id;
    EXPECT_NE(image->pixels, nullptr) << r->id;
    ReleaseImage(image);
    DeleteBitmap(bitmap);
  }
}

}  // namespace
