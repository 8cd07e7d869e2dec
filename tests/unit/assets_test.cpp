// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The shipped pictures, font strip, sounds and music: regenerated exactly, and shaped as the game needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks the asset files in two ways. One test runs the generator into a temporary folder and
// compares its output with the committed files in both directions. The others decode the committed
// files with the small readers here and measure what the drawing and sound code relies on: sizes,
// key colour, grid lines, glyph widths, loudness and the music's loop. Pictures pass from ReadAll
// through LoadBmp to Picture; the sound and music tests pick header fields straight from the bytes
// with Le. The tests share only constants and load their files afresh, so they can run in any
// order.
const std::string kAssets = std::string(OXTAVEL_SOURCE_DIR) + "/assets";

// A file that cannot be opened comes back empty, just like an empty file, so a missing file shows
// up as a failed size check or comparison.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Little-endian read of up to four bytes. It starts at the highest byte so that the first one ends
// lowest: 22 56 (hex) becomes 0x5622, which is 22050. The at() call throws past the end, so a
// truncated file fails the test instead of reading stray memory.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
  return v;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// The key matches only when all three channels are equal to it; a shade one step away counts as an
// opaque pixel.
const Rgb kKey{128, 0, 128};

// A small reader for the uncompressed bottom-up BMP files the generator writes.
struct Bmp {
  // All four stay 0 when the header is rejected, and paletteSize also stays 0 for 24-bit pictures,
  // which have no palette.
  int width = 0, height = 0, bpp = 0, paletteSize = 0;
  std::vector<Rgb> px;
  std::vector<int> index;  // palette index per pixel (indexed pictures only)
  // Row 0 is the top row, since LoadBmp has already turned the file over. The access is unchecked:
  // x and y must lie inside the picture.
  Rgb At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
  // Integer brightness from 0 to 255, with green weighing most and blue least. The key colour
  // itself gives (384 + 0 + 128) / 8 = 64, so tests that measure light ink must leave key pixels
  // out by colour or by this threshold.
  int Luma(int x, int y) const {
    Rgb c = At(x, y);
    return (c.r * 3 + c.g * 4 + c.b) / 8;
  }
};

Bmp LoadBmp(const std::string& path) {
  std::vector<uint8_t> b = ReadAll(path);
  Bmp m;
  // 54 bytes are the 14-byte file header plus the 40-byte info header. Anything shorter or without
  // the BM mark returns an empty picture, which then fails the size test.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return m;
  uint32_t offset = Le(b, 10, 4);
  m.width = static_cast<int>(Le(b, 18, 4));
  m.height = static_cast<int>(Le(b, 22, 4));
  m.bpp = static_cast<int>(Le(b, 28, 2));
  EXPECT_EQ(Le(b, 30, 4), 0u) << path << ": compressed";
  std::vector<Rgb> palette;
  if (m.bpp <= 8) {
    // A colour count of 0 in the header means a full palette: 2 to the power of the depth, so 16
    // entries at 4 bits.
    uint32_t used = Le(b, 46, 4);
    m.paletteSize = static_cast<int>(used ? used : 1u << m.bpp);
    for (int i = 0; i < m.paletteSize; ++i) {
      // Palette entries follow the two headers directly, four bytes each in the order blue, green,
      // red, unused.
      size_t at = 14 + 40 + static_cast<size_t>(i) * 4;
      palette.push_back({b.at(at + 2), b.at(at + 1), b.at(at)});
    }
  }
  // Rows are padded to whole 32-bit words. The font strip, 1770 pixels at 4 bits, needs 7080 bits
  // or 885 bytes, and its stride is 222 words, 888 bytes.
  size_t stride = (static_cast<size_t>(m.width) * m.bpp + 31) / 32 * 4;
  m.px.resize(static_cast<size_t>(m.width) * m.height);
  // 24-bit pixels keep -1 here, which cannot be mistaken for a palette index.
  m.index.resize(m.px.size(), -1);
  for (int y = 0; y < m.height; ++y) {
    // The file stores the bottom row first, so y = 0 is found in the last stored row.
    size_t row = offset + static_cast<size_t>(m.height - 1 - y) * stride;
    for (int x = 0; x < m.width; ++x) {
      size_t i = static_cast<size_t>(y) * m.width + x;
      if (m.bpp == 24) {
        size_t at = row + static_cast<size_t>(x) * 3;
        m.px[i] = {b.at(at + 2), b.at(at + 1), b.at(at)};
        continue;
      }
      size_t bit = static_cast<size_t>(x) * m.bpp;
      // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 5 starts at bit 20:
      // byte 2, shift 8 - 4 - 4 = 0, so it is the low half of that byte.
      int v = (b.at(row + bit / 8) >> (8 - m.bpp - static_cast<int>(bit % 8))) & ((1 << m.bpp) - 1);
      m.index[i] = v;
      m.px[i] = palette.at(static_cast<size_t>(v));
    }
  }
  return m;
}

Bmp Picture(int id) { return LoadBmp(kAssets + "/" + std::to_string(id) + ".bmp"); }

// Keyed pictures must not soften towards the key: a purple-looking pixel that is not the key
// itself would show as a fringe on screen.
bool PurpleFringe(Rgb c) { return !(c == kKey) && c.r > c.g + 60 && c.b > c.g + 60; }

}  // namespace

TEST(Assets, GeneratorReproducesTheCommittedFilesByteForByte) {
  std::string out = MakeTempDir();
  // The quotes keep paths with spaces in one piece when the shell splits the command.
  std::string cmd = std::string("\"") + OXTAVEL_ASSETGEN + "\" \"" + out + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::map<std::string, bool> seen;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), out).string();
    seen[rel] = true;
    // A generated file with no committed twin also fails here, because the missing one reads as
    // empty.
    EXPECT_EQ(ReadAll(e.path().string()), ReadAll(kAssets + "/" + rel)) << rel << " differs from assets/";
  }
  // The loop above cannot notice a committed file that the generator has stopped writing, so this
  // one goes the other way. Only the four asset extensions count, which leaves other files free to
  // live in the folder.
  for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
    std::string rel = fs::relative(e.path(), kAssets).string();
    std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".bmp" || ext == ".wav" || ext == ".tkm" || ext == ".png")) {
      EXPECT_TRUE(seen.count(rel)) << rel << " is committed but no longer generated";
    }
  }
  // Pins the total, so that an added or dropped output must be acknowledged here; the 13 are the
  // pictures listed in the next test.
  EXPECT_EQ(seen.size(), 13u + 5u + 1u + 4u);
}

TEST(Assets, PicturesHaveTheirSizesAndDepths) {
  struct Case {
    int id, width, height, bpp;
  };
  const Case cases[] = {{308, 240, 320, 1}, {302, 176, 135, 8}, {253, 175, 23, 8},  {204, 176, 245, 8},
                        {247, 240, 360, 8}, {248, 240, 48, 8},  {249, 240, 77, 8},  {250, 160, 32, 8},
                        {251, 200, 32, 8},  {336, 240, 240, 8}, {337, 60, 116, 24}, {254, 1770, 22, 4},
                        {101, 64, 64, 24}};
  for (const Case& c : cases) {
    Bmp m = Picture(c.id);
    EXPECT_EQ(m.width, c.width) << c.id;
    EXPECT_EQ(m.height, c.height) << c.id;
    EXPECT_EQ(m.bpp, c.bpp) << c.id;
  }
  Bmp black = Picture(308);
  for (Rgb c : black.px) ASSERT_EQ(c, (Rgb{0, 0, 0}));
}

TEST(Assets, KeyColourOnlyInKeyedPicturesAndNeverAsAFringe) {
  for (int id : {302, 247, 248, 249, 101}) {
    Bmp m = Picture(id);
    for (Rgb c : m.px) ASSERT_FALSE(c == kKey) << id << " is drawn opaque and must not hold the key colour";
  }
  for (int id : {204, 250, 251, 336, 337}) {
    Bmp m = Picture(id);
    int keyed = 0;
    for (Rgb c : m.px) {
      keyed += c == kKey;
      ASSERT_FALSE(PurpleFringe(c)) << id << ": " << c.r << "," << c.g << "," << c.b;
    }
    // Guards against a picture that lost its transparency altogether, which the fringe check would
    // let through.
    EXPECT_GT(keyed, 0) << id;
  }
}

TEST(Assets, PieceSheetRegions) {
  Bmp m = Picture(337);
  auto key = [&](int x, int y) { return m.At(x, y) == kKey; };
  // Stones: solid round bodies, key in the corners of their 24 x 24 boxes.
  for (int sx : {0, 24}) {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        // Distances are doubled because the centre of a 24-pixel box falls between pixels 11 and
        // 12: these give -1 and 1. The limit of 20 is therefore a radius of 10 pixels; the rim
        // beyond it is left unchecked apart from the corners.
        int dx = 2 * x + 1 - 24, dy = 2 * y + 1 - 24;
        if (dx * dx + dy * dy <= 20 * 20) {
          EXPECT_FALSE(key(sx + x, y)) << sx + x << "," << y;
        }
      }
    for (auto [cx, cy] : {std::pair{0, 0}, {23, 0}, {0, 23}, {23, 23}}) EXPECT_TRUE(key(sx + cx, cy));
  }
  // The two stones differ clearly in brightness.
  EXPECT_GT(m.Luma(10, 10) - m.Luma(34, 10), 100);
  // Frames: an opaque ring of two pixels round a transparent inside; four distinct colours.
  const int frames[][2] = {{0, 24}, {26, 24}, {0, 50}, {26, 50}};
  std::vector<Rgb> outer;
  for (auto [fx, fy] : frames) {
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x) {
        // Distance to the nearest edge of the 26-pixel box: 0 and 1 are the opaque ring, 2 to 12
        // the transparent inside.
        int ring = std::min(std::min(x, y), std::min(25 - x, 25 - y));
        EXPECT_EQ(key(fx + x, fy + y), ring >= 2) << fx + x << "," << fy + y;
      }
    // One sample from the middle of the top edge stands for the colour of the whole frame.
    outer.push_back(m.At(fx + 12, fy));
  }
  for (size_t i = 0; i < outer.size(); ++i)
    for (size_t j = i + 1; j < outer.size(); ++j) {
      int d = std::abs(outer[i].r - outer[j].r) + std::abs(outer[i].g - outer[j].g) + std::abs(outer[i].b - outer[j].b);
      EXPECT_GT(d, 150) << "frames " << i << " and " << j << " look alike";
    }
  // Everything outside the six regions is transparent.
  for (int y = 0; y < 116; ++y)
    for (int x = 0; x < 60; ++x) {
      // The two stones fill 48 x 24 at the top; the four 26-pixel frames fill 52 x 52 below, rows
      // 24 to 75.
      bool inside = (y < 24 && x < 48) || (y >= 24 && y < 76 && x < 52);
      if (!inside) {
        ASSERT_TRUE(key(x, y)) << x << "," << y;
      }
    }
}

TEST(Assets, BoardGridLinesUpWithTheCellFrames) {
  Bmp m = Picture(336);
  // Only the rounded corners are transparent.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 240; ++x) {
      int cx = std::min(x, 239 - x), cy = std::min(y, 239 - y);
      // Three pixels are clear at each corner: the corner itself and its two neighbours along the
      // edges.
      bool corner = cx + cy <= 1;
      ASSERT_EQ(m.At(x, y) == kKey, corner) << x << "," << y;
    }
  // Averaged across the board, the darkest column of each cell is the frame's first column
  // (the groove), and so is the darkest row.
  auto columnLuma = [&](int x) {
    // Every column is summed over the same 234 rows (9 cells of 26), so the sums compare directly
    // without dividing.
    int s = 0;
    for (int y = 3; y < 237; ++y) s += m.Luma(x, y);
    return s;
  };
  auto rowLuma = [&](int y) {
    int s = 0;
    for (int x = 3; x < 237; ++x) s += m.Luma(x, y);
    return s;
  };
  for (int c = 0; c < 9; ++c) {
    // Cells start after a 3-pixel rim: the first at 3, the last at 211, ending at 236 and leaving
    // 3 pixels on the far side.
    int edge = 26 * c + 3;
    for (int k = 1; k < 26; ++k) {
      EXPECT_LT(columnLuma(edge), columnLuma(edge + k)) << "cell column " << c << " offset " << k;
      EXPECT_LT(rowLuma(edge), rowLuma(edge + k)) << "cell row " << c << " offset " << k;
    }
  }
  // The board is a mid tone: black and white stones and banners both read on it.
  long sum = 0;
  for (int y = 3; y < 237; ++y)
    for (int x = 3; x < 237; ++x) sum += m.Luma(x, y);
  long mean = sum / (234 * 234);
  EXPECT_GT(mean, 80);
  EXPECT_LT(mean, 170);
}

TEST(Assets, PlanksLieInTheRowsTheSmallLayoutShows) {
  struct Case {
    int id, first, last;  // plank columns
  };
  for (Case c : {Case{250, 0, 149}, Case{251, 10, 189}}) {
    Bmp m = Picture(c.id);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < m.width; ++x) {
        // Between body and outside lies a band that is not checked, so the plank's edges may be
        // uneven: rows 7, 8, 27 and 28, and the last seven columns, 143 to 149 for picture 250.
        bool body = y >= 9 && y <= 26 && x >= c.first && x <= c.last - 7;
        bool outside = y < 7 || y > 28 || x < c.first || x > c.last;
        if (body) {
          ASSERT_FALSE(m.At(x, y) == kKey) << c.id << " " << x << "," << y;
        }
        if (outside) {
          ASSERT_TRUE(m.At(x, y) == kKey) << c.id << " " << x << "," << y;
        }
      }
    // Mid to dark wood under the light labels.
    long sum = 0;
    for (int y = 12; y < 24; ++y)
      for (int x = c.first + 30; x < c.first + 120; ++x) sum += m.Luma(x, y);
    EXPECT_LT(sum / (12 * 90), 130) << c.id;
  }
}

TEST(Assets, BackgroundRepeatsEverySixtyRowsAndIsLightUnderText) {
  Bmp m = Picture(247);
  // Comparing each row with the one 60 above chains all six repeats back to the first.
  for (int y = 60; y < 360; ++y)
    for (int x = 0; x < 240; ++x) ASSERT_EQ(m.At(x, y), m.At(x, y - 60)) << x << "," << y;
  long sum = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 240; ++x) sum += m.Luma(x, y);
  EXPECT_GT(sum / (240 * 20), 170);
}

TEST(Assets, BindingPictureIsLightOnKeyWithItsBands) {
  Bmp m = Picture(204);
  // Counts the light pixels in rows y0 to y1, both included; dark pixels and the key do not count.
  auto inked = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < 176; ++x) n += !(m.At(x, y) == kKey) && m.Luma(x, y) > 120;
    return n;
  };
  EXPECT_GT(inked(0, 41), 200);
  // Prompt bands are 25 rows high and touch: the first is 47 to 71, the last 197 to 221, just
  // before the footer at 222.
  for (int i = 0; i < 7; ++i) EXPECT_GT(inked(47 + 25 * i, 71 + 25 * i), 150) << "prompt " << i;
  EXPECT_GT(inked(222, 241), 100);
  // Nothing bleeds across the band boundaries.
  EXPECT_EQ(inked(42, 46), 0);
  // The first row of each band must hold no light pixel, so ink from the band above cannot run
  // into it.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(inked(47 + 25 * i, 47 + 25 * i), 0) << "prompt " << i;
}

TEST(Assets, FontStripScansToTheGameWidths) {
  Bmp m = Picture(254);
  ASSERT_EQ(m.paletteSize, 16);
  // The palette is sixteen greys from black to white.
  std::vector<uint8_t> b = ReadAll(kAssets + "/254.bmp");
  for (int i = 0; i < 16; ++i) {
    size_t at = 54 + static_cast<size_t>(i) * 4;
    // Sixteen even steps: 15 x 17 = 255, so the last entry is full white.
    EXPECT_EQ(b[at], i * 17);
    EXPECT_EQ(b[at + 1], i * 17);
    EXPECT_EQ(b[at + 2], i * 17);
  }
  // The scan: a column is empty when all 22 pixels are black; a glyph's advance is its ink
  // columns plus one, the last glyph's as well.
  auto empty = [&](int x) {
    for (int y = 0; y < m.height; ++y)
      if (m.index[static_cast<size_t>(y) * m.width + x] != 0) return false;
    return true;
  };
  std::vector<int> start(128), width(128), top(128), bottom(128);
  // Glyphs carry no codes; the order of the ink runs assigns them. The first run is slot 32, the
  // next 33 ('!'), and so on to 122 ('z'). A glyph with a blank column inside would split in two
  // and shift all that follow.
  int slot = 32, ink = 0, runs = 0;
  bool gap = true;
  for (int x = 0; x < m.width; ++x) {
    if (empty(x)) {
      gap = true;
      continue;
    }
    if (gap) {
      ++runs;
      ASSERT_LT(slot, 128);
      start[slot] = x;
      // A glyph's width is known only when the next one starts, so it is stored one slot back.
      // Seven ink columns give an advance of 8.
      if (slot > 32) width[slot - 1] = ink + 1;
      ink = 0;
      gap = false;
      ++slot;
    }
    ++ink;
  }
  // No later run closes the last glyph, so it is closed here.
  width[slot - 1] = ink + 1;
  // One run for each code from 32 to 122.
  EXPECT_EQ(runs, 91);
  for (int x = 1212; x <= 1216; ++x) EXPECT_TRUE(empty(x)) << x;

  const std::map<char, int> fixed = {{'0', 13}, {'2', 13}, {'3', 13}, {'1', 8},  {'A', 17}, {'I', 8},
                                     {'M', 17}, {'W', 19}, {'E', 14}, {'X', 16}, {'T', 14}, {'O', 15},
                                     {'P', 14}, {'S', 13}, {'i', 6},  {'o', 16}, {'p', 15}, {'s', 14},
                                     {'t', 13}, {'z', 14}};
  for (int c = 33; c <= 122; ++c) {
    auto f = fixed.find(static_cast<char>(c));
    if (f != fixed.end()) {
      EXPECT_EQ(width[c], f->second) << static_cast<char>(c);
    } else if (c >= 'a' && c <= 'z') {
      // Small letters outside the table are as wide as their capitals: 'a' must match 'A' at 17,
      // while 'i' is listed with its own 6.
      EXPECT_EQ(width[c], width[c - 32]) << static_cast<char>(c);
    } else {
      EXPECT_GE(width[c], 5) << static_cast<char>(c);
      EXPECT_LE(width[c], 19) << static_cast<char>(c);
    }
  }
  // Capitals share one cap line and one baseline (Q's tail goes below).
  for (int c = 'A'; c <= 'Z'; ++c) {
    // 99 lies below the 22-row strip, so the first inked pixel found replaces it.
    top[c] = 99;
    // The width includes the blank spacing column, hence the - 1. Only the brighter half of the
    // greys counts below, so faint smoothed edges do not move the measured lines.
    for (int x = start[c]; x < start[c] + width[c] - 1; ++x)
      for (int y = 0; y < m.height; ++y)
        if (m.index[static_cast<size_t>(y) * m.width + x] >= 8) {
          top[c] = std::min(top[c], y);
          bottom[c] = std::max(bottom[c], y);
        }
  }
  for (int c = 'A'; c <= 'Z'; ++c) {
    EXPECT_EQ(top[c], top['H']) << static_cast<char>(c);
    if (c != 'Q') {
      EXPECT_EQ(bottom[c], bottom['H']) << static_cast<char>(c);
    }
  }
  EXPECT_GE(top['H'], 1);
  EXPECT_LE(bottom['H'], 20);
}

TEST(Assets, SoundsAreShortMonoPcmAt22050) {
  for (const char* name : {"souspont", "sblam", "smenu", "sexpl", "smiss"}) {
    std::vector<uint8_t> b = ReadAll(kAssets + "/Sounds/" + name + ".wav");
    ASSERT_GE(b.size(), 44u) << name;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << name;
    EXPECT_EQ(Le(b, 20, 2), 1u) << name << ": PCM";
    EXPECT_EQ(Le(b, 22, 2), 1u) << name << ": mono";
    EXPECT_EQ(Le(b, 24, 4), 22050u) << name;
    EXPECT_EQ(Le(b, 34, 2), 16u) << name;
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << name;
    uint32_t bytes = Le(b, 40, 4);
    // The samples must run exactly to the end of the file, with no chunk after them.
    ASSERT_EQ(bytes + 44, b.size()) << name;
    double seconds = bytes / 2 / 22050.0;
    EXPECT_GT(seconds, 0.03) << name;
    EXPECT_LT(seconds, 1.5) << name;
    if (std::string(name) == "smenu") {
      EXPECT_LT(seconds, 0.5);
    }
    int peak = 0;
    // Le returns the sample unsigned; the cast restores its sign, so 0xFFFF counts as -1 and not
    // as a loud 65535.
    for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(Le(b, i, 2))));
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
  }
}

TEST(Assets, MusicLoopsByJumpingBackToTheFirstOrder) {
  std::vector<uint8_t> b = ReadAll(kAssets + "/Musics/mainmenu.tkm");
  ASSERT_GT(b.size(), 1084u);
  EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
  int orders = b[950];
  ASSERT_GT(orders, 0);
  int patterns = 0;
  // Patterns are numbered from 0, so the highest number in the order table plus one tells how many
  // are stored.
  for (int i = 0; i < 128; ++i) patterns = std::max(patterns, b[952 + static_cast<size_t>(i)] + 1);
  // Only the last row of the last pattern played jumps, and it jumps to order 0.
  int last = b[952 + static_cast<size_t>(orders) - 1];
  int jumps = 0;
  for (int p = 0; p < patterns; ++p)
    for (int row = 0; row < 64; ++row)
      for (int ch = 0; ch < 4; ++ch) {
        // A pattern takes 64 rows x 4 channels x 4 bytes = 1024 bytes, so pattern 1 starts at 1084
        // + 1024 = 2108.
        size_t at = 1084 + ((static_cast<size_t>(p) * 64 + row) * 4 + ch) * 4;
        int effect = b[at + 2] & 0x0F, param = b[at + 3];
        // 0xB jumps to an order and 0xD breaks off a pattern. Either one elsewhere would cut the
        // tune short.
        if (effect == 0xB || effect == 0xD) {
          ++jumps;
          EXPECT_EQ(p, last);
          EXPECT_EQ(row, 63);
          EXPECT_EQ(effect, 0xB);
          EXPECT_EQ(param, 0);
        }
      }
  EXPECT_EQ(jumps, 1);
}

TEST(Assets, MusicIsAcceptedByAnIndependentPlayerAndLastsHalfAMinute) {
  if (std::system("command -v openmpt123 >/dev/null 2>&1") != 0) GTEST_SKIP() << "openmpt123 is not installed";
  std::string cmd = "openmpt123 --info \"" + kAssets + "/Musics/mainmenu.tkm\" 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  // The pipe is read to its end before closing, so a failing player's own message appears in the
  // report.
  ASSERT_EQ(pclose(pipe), 0) << out;
  size_t at = out.find("Duration...:");
  ASSERT_NE(at, std::string::npos) << out;
  int minutes = 0, seconds = 0, millis = 0;
  // 12 is the length of the label just found. All three numbers must parse, or the duration check
  // would run on zeros.
  ASSERT_EQ(std::sscanf(out.c_str() + at + 12, " %d:%d.%d", &minutes, &seconds, &millis), 3) << out;
  EXPECT_GE(minutes * 60 + seconds, 30) << out;
  EXPECT_NE(out.find("M.K."), std::string::npos) << out;
}
