// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game's letter shapes: the font strip the game scans, and text set into pictures.
#include "glyphs.h"

#include <algorithm>

#include "strokes.h"

namespace assetgen {

namespace {

// A glyph is drawn in quarter pixels inside a box ink * 4 wide; y 0 is the top of the
// capitals and 60 the baseline (capitals are 15 pixels tall). Strokes may overshoot the box;
// the clip cuts them flat, which gives crisp tops, baselines and side bearings.
struct Glyph {
  int ink = 0;  // columns of ink; the game's advance is one more
  std::vector<Stroke> strokes;
  // In the same quarter pixels as the strokes. Only glyphs that rise above the capitals or hang
  // below the baseline change these, such as 'Q' with 68, two pixels below it.
  int clipTop = 0, clipBottom = 60;
};

constexpr int kThick = 6;  // main stems
constexpr int kThin = 4;   // hairlines and bars
constexpr int kSerif = 3;  // serifs

// Rows of the strip above the capitals.
constexpr int kCapTopRow = 3;

Glyph Make(int ink, std::vector<Stroke> s, int top = 0, int bottom = 60) {
  return Glyph{ink, std::move(s), top, bottom};
}

// Slab serifs across a stem at x, top and bottom.
void Serifs(std::vector<Stroke>& s, int x, int half, bool top = true, bool bottom = true) {
  // These are appended to s, so a letter has to assign its own strokes first: the assignment
  // replaces the whole vector and would drop serifs added earlier.
  if (top) s.push_back(Line(x - half, kSerif, x + half, kSerif, kSerif));
  if (bottom) s.push_back(Line(x - half, 60 - kSerif, x + half, 60 - kSerif, kSerif));
}

// Two stacked bars near the baseline. The shape serves both as the marker that opens the strip and
// as the glyph of any character without a drawing of its own.
Glyph Square() { return Make(4, {Line(5, 51, 11, 51, 5), Line(5, 56, 11, 56, 5)}); }

Glyph Capital(char c) {
  std::vector<Stroke> s;
  switch (c) {
    case 'A':
      s = {Line(30, 1, 9, 60, kThin), Line(34, 1, 55, 60, kThick), Line(18, 41, 46, 41, kThin),
           Line(2, 57, 18, 57, kSerif), Line(46, 57, 62, 57, kSerif)};
      return Make(16, s);
    case 'B':
      // The bowls are right halves of ellipses that close on the bars: the upper spans 16 - 12 to
      // 16 + 12, or 4 to 28, the lower 43 - 13 to 43 + 13, or 30 to 56, against bars at 4, 29 and
      // 56.
      s = {Line(12, 0, 12, 60, kThick), Line(12, 4, 32, 4, kThin), Arc(32, 16, 15, 12, -90, 90, kThick, kThin),
           Line(12, 29, 34, 29, kThin), Line(12, 56, 34, 56, kThin), Arc(34, 43, 16, 13, -90, 90, kThick, kThin)};
      Serifs(s, 12, 9);
      return Make(14, s);
    case 'C':
      // Angle 0 points right, so an arc from 40 to 320 degrees leaves the right side open for 80
      // degrees; the short upright ends the upper arm.
      s = {Arc(30, 30, 24, 26, 40, 320, kThick, kThin), Line(52, 3, 52, 17, kSerif + 1)};
      return Make(14, s);
    case 'D':
      s = {Line(12, 0, 12, 60, kThick), Line(12, 4, 28, 4, kThin), Line(12, 56, 28, 56, kThin),
           Arc(28, 30, 26, 26, -90, 90, kThick, kThin)};
      Serifs(s, 12, 9);
      return Make(15, s);
    case 'E':
      s = {Line(12, 0, 12, 60, kThick), Line(12, 4, 48, 4, kThin), Line(49, 2, 49, 15, kSerif),
           Line(12, 29, 38, 29, kThin), Line(38, 23, 38, 35, kSerif), Line(12, 56, 48, 56, kThin),
           Line(49, 45, 49, 58, kSerif)};
      Serifs(s, 12, 9);
      return Make(13, s);
    case 'F':
      // The foot is drawn here because it reaches further right than left of the stem, 3 to 22
      // around 12; Serifs() then adds the top one alone.
      s = {Line(12, 0, 12, 60, kThick), Line(12, 4, 45, 4, kThin), Line(45, 2, 45, 15, kSerif),
           Line(12, 30, 34, 30, kThin), Line(34, 24, 34, 36, kSerif), Line(3, 57, 22, 57, kSerif)};
      Serifs(s, 12, 9, true, false);
      return Make(12, s);
    case 'G':
      s = {Arc(34, 30, 28, 26, 40, 320, kThick, kThin), Line(56, 3, 56, 17, kSerif + 1),
           Line(38, 35, 60, 35, kThin), Line(54, 35, 54, 57, kThick)};
      return Make(15, s);
    case 'H':
      s = {Line(12, 0, 12, 60, kThick), Line(48, 0, 48, 60, kThick), Line(12, 30, 48, 30, kThin)};
      Serifs(s, 12, 9);
      Serifs(s, 48, 9);
      return Make(15, s);
    case 'I':
      s = {Line(14, 0, 14, 60, kThick)};
      Serifs(s, 14, 11);
      return Make(7, s);
    case 'J':
      // A spline takes one thickness for each point, so the two lists must stay the same length
      // when a point is added or removed.
      s = {Spline({{26, 0}, {26, 44}, {22, 54}, {14, 57}, {6, 54}}, {kThick, kThick, 5, kThin, kThin}),
           Dot(5, 49, 5), Line(17, kSerif, 37, kSerif, kSerif)};
      return Make(10, s);
    case 'K':
      s = {Line(12, 0, 12, 60, kThick), Line(14, 36, 50, 3, kThin), Line(25, 24, 52, 60, kThick),
           Line(42, kSerif, 58, kSerif, kSerif), Line(44, 57, 60, 57, kSerif)};
      Serifs(s, 12, 9);
      return Make(15, s);
    case 'L':
      s = {Line(12, 0, 12, 60, kThick), Line(12, 56, 44, 56, kThin), Line(45, 43, 45, 58, kSerif)};
      Serifs(s, 12, 9);
      return Make(12, s);
    case 'M':
      s = {Line(8, 0, 8, 60, kThin), Line(8, 2, 32, 57, kThick), Line(32, 57, 54, 2, kThin),
           Line(54, 0, 54, 60, kThick), Line(1, 57, 16, 57, kSerif), Line(2, kSerif, 10, kSerif, kSerif),
           Line(46, kSerif, 61, kSerif, kSerif), Line(46, 57, 61, 57, kSerif)};
      return Make(16, s);
    case 'N':
      s = {Line(10, 0, 10, 60, kThin), Line(10, 2, 50, 59, kThick), Line(50, 0, 50, 59, kThin),
           Line(2, 57, 18, 57, kSerif), Line(3, kSerif, 12, kSerif, kSerif), Line(42, kSerif, 57, kSerif, kSerif)};
      return Make(15, s);
    case 'O':
      s = {Arc(28, 30, 22, 26, 0, 360, kThick, kThin)};
      return Make(14, s);
    case 'P':
      s = {Line(12, 0, 12, 60, kThick), Line(12, 4, 30, 4, kThin), Arc(30, 18, 16, 14, -90, 90, kThick, kThin),
           Line(12, 32, 30, 32, kThin), Line(3, 57, 22, 57, kSerif)};
      Serifs(s, 12, 9, true, false);
      return Make(13, s);
    case 'Q':
      // The tail ends at 65, below the baseline, so the clip bottom goes down to 68. That is 17
      // pixels under the capitals' top, which starts at row 3, and still fits the strip's 22 rows.
      s = {Arc(28, 30, 22, 26, 0, 360, kThick, kThin), Line(28, 50, 46, 65, kThick, 3)};
      return Make(14, s, 0, 68);
    case 'R':
      s = {Line(12, 0, 12, 60, kThick), Line(12, 4, 30, 4, kThin), Arc(30, 17, 15, 13, -90, 90, kThick, kThin),
           Line(12, 30, 30, 30, kThin), Line(28, 30, 47, 57, kThick), Line(44, 57, 56, 57, kSerif)};
      Serifs(s, 12, 9);
      return Make(14, s);
    case 'S':
      s = {Spline({{44, 12}, {38, 5}, {24, 3}, {11, 7}, {6, 16}, {12, 25}, {24, 30}, {36, 35}, {42, 44}, {37, 53}, {24, 57}, {10, 54}, {4, 47}},
                  {kThin, kThin, kThin, 5, kThick, kThick, kThick, kThick, kThick, 5, kThin, kThin, kThin}),
           Line(45, 3, 45, 14, kSerif), Line(3, 46, 3, 57, kSerif)};
      return Make(12, s);
    case 'T':
      s = {Line(2, 4, 50, 4, kThin), Line(2, 2, 2, 15, kSerif), Line(50, 2, 50, 15, kSerif),
           Line(26, 0, 26, 60, kThick), Line(15, 57, 37, 57, kSerif)};
      return Make(13, s);
    case 'U':
      // One stroke runs down the left stem, round the bowl and up the right one, thick on the way
      // down and thin after it. There is no foot, so the serifs go on top only.
      s = {Spline({{12, 0}, {12, 38}, {16, 51}, {30, 56}, {44, 51}, {48, 38}, {48, 0}},
                  {kThick, kThick, kThick, kThin, kThin, kThin, kThin})};
      Serifs(s, 12, 9, true, false);
      Serifs(s, 48, 9, true, false);
      return Make(15, s);
    case 'V':
      s = {Line(10, 2, 30, 60, kThick), Line(30, 60, 50, 2, kThin), Line(1, kSerif, 19, kSerif, kSerif),
           Line(42, kSerif, 59, kSerif, kSerif)};
      return Make(15, s);
    case 'W':
      // The widest letter: 18 columns make a box of 72 units, exactly where the right serif ends.
      s = {Line(8, 2, 22, 60, kThick), Line(22, 60, 36, 12, kThin), Line(36, 12, 50, 60, kThick),
           Line(50, 60, 64, 2, kThin), Line(0, kSerif, 16, kSerif, kSerif), Line(56, kSerif, 72, kSerif, kSerif)};
      return Make(18, s);
    case 'X':
      s = {Line(10, 3, 50, 57, kThick), Line(48, 3, 12, 57, kThin), Line(2, kSerif, 18, kSerif, kSerif),
           Line(42, kSerif, 58, kSerif, kSerif), Line(2, 57, 20, 57, kSerif), Line(40, 57, 58, 57, kSerif)};
      return Make(15, s);
    case 'Y':
      s = {Line(8, 3, 28, 31, kThick), Line(48, 3, 28, 31, kThin), Line(28, 30, 28, 60, kThick),
           Line(0, kSerif, 16, kSerif, kSerif), Line(40, kSerif, 56, kSerif, kSerif), Line(17, 57, 39, 57, kSerif)};
      return Make(14, s);
    case 'Z':
      s = {Line(6, 4, 48, 4, kThin), Line(46, 6, 6, 54, kThick), Line(4, 56, 48, 56, kThin),
           Line(5, 2, 5, 15, kSerif), Line(49, 45, 49, 58, kSerif)};
      return Make(13, s);
    default:
      return Square();
  }
}

Glyph Digit(char c) {
  std::vector<Stroke> s;
  switch (c) {
    case '0':
      // The digits other than '1' share 12 columns, so they advance alike and figures line up
      // unless a '1' is among them.
      return Make(12, {Arc(24, 30, 18, 26, 0, 360, kThick, kThin)});
    case '1':
      s = {Line(16, 0, 16, 60, kThick), Line(16, 4, 4, 14, kThin), Line(3, 57, 25, 57, kSerif)};
      return Make(7, s);
    case '2':
      s = {Spline({{5, 14}, {11, 6}, {22, 3}, {34, 5}, {41, 15}, {37, 27}, {25, 38}, {12, 48}, {5, 56}},
                  {kThin, kThin, kThin, 5, kThick, kThick, kThick, 5, 5}),
           Line(5, 56, 44, 56, kThin), Line(45, 44, 45, 58, kSerif)};
      return Make(12, s);
    case '3':
      // Both bowls pass through (23, 28) with the same thickness, which joins them at the waist;
      // move that point in both lists or the figure comes apart.
      s = {Spline({{6, 11}, {15, 4}, {29, 3}, {39, 11}, {36, 23}, {23, 28}}, {kThin, kThin, kThin, kThick, 5, kThin}),
           Spline({{23, 28}, {37, 32}, {42, 43}, {36, 54}, {22, 57}, {10, 55}, {4, 48}}, {kThin, 5, kThick, 5, kThin, kThin, kThin})};
      return Make(12, s);
    case '4':
      s = {Line(34, 2, 4, 42, kThin), Line(4, 42, 46, 42, kThin), Line(34, 0, 34, 60, kThick), Line(25, 57, 43, 57, kSerif)};
      return Make(12, s);
    case '5':
      s = {Line(14, 4, 42, 4, kThin), Line(43, 2, 43, 10, kSerif), Line(13, 3, 11, 27, kThin),
           Spline({{11, 27}, {24, 22}, {37, 28}, {42, 40}, {37, 52}, {23, 57}, {10, 55}, {4, 48}},
                  {kThin, kThin, 5, kThick, 5, kThin, kThin, kThin})};
      return Make(12, s);
    case '6':
      s = {Spline({{38, 6}, {27, 3}, {15, 9}, {7, 21}, {6, 36}, {10, 50}, {22, 57}, {34, 54}, {42, 42}, {36, 30}, {24, 27}, {12, 32}, {7, 40}},
                  {kThin, kThin, 5, kThick, kThick, 5, kThin, 5, kThick, 5, kThin, kThin, kThin})};
      return Make(12, s);
    case '7':
      s = {Line(4, 4, 44, 4, kThin), Line(4, 2, 4, 14, kSerif), Line(44, 6, 18, 60, kThick)};
      return Make(12, s);
    case '8':
      // The rings meet at 28: the upper one is centred at 16 with radius 12, the lower at 42 with
      // radius 14.
      s = {Arc(24, 16, 14, 12, 0, 360, 5, kThin), Arc(24, 42, 18, 14, 0, 360, kThick, kThin)};
      return Make(12, s);
    default: {  // '9' is a '6' turned half round
      Glyph g = Digit('6');
      for (Stroke& st : g.strokes)
        for (Pt& p : st.pts) p = {48 - p.x, 60 - p.y};
      return g;
    }
  }
}

Glyph Punctuation(char c) {
  switch (c) {
    case '!':
      // The full point is two short bars set three units apart, a shape repeated in '.', ':' and
      // '?'.
      return Make(4, {Line(8, 0, 8, 38, kThick, 3), Line(6, 53, 10, 53, 5), Line(6, 56, 10, 56, 5)});
    case '"':
      return Make(5, {Line(6, 0, 5, 15, 5, 3), Line(15, 0, 14, 15, 5, 3)});
    case '\'':
      return Make(4, {Line(8, 0, 7, 16, kThick, 3)});
    case '(':
      return Make(6, {Spline({{21, -4}, {11, 10}, {7, 30}, {11, 50}, {21, 64}}, {3, 5, kThick, 5, 3})}, -6, 66);
    // The mirror image of '(' in a box 24 units wide: each x becomes 24 - x, so 21 turns into 3
    // and 7 into 17. Both reach past the capitals at either end, hence the wider clip.
    case ')':
      return Make(6, {Spline({{3, -4}, {13, 10}, {17, 30}, {13, 50}, {3, 64}}, {3, 5, kThick, 5, 3})}, -6, 66);
    case ',':
      return Make(4, {Line(6, 52, 10, 52, 5), Line(10, 54, 5, 66, 4, 2)}, 0, 68);
    case '-':
      return Make(7, {Line(4, 38, 24, 38, kThin)});
    case '.':
      return Make(4, {Line(6, 53, 10, 53, 5), Line(6, 56, 10, 56, 5)});
    case '/':
      return Make(8, {Line(28, -2, 4, 62, kThin)}, -2, 62);
    case ':':
      // The lower dot is that of '.', and the upper one is the same 24 units, or six pixels,
      // higher.
      return Make(4, {Line(6, 29, 10, 29, 5), Line(6, 32, 10, 32, 5), Line(6, 53, 10, 53, 5), Line(6, 56, 10, 56, 5)});
    case ';':
      return Make(4, {Line(6, 29, 10, 29, 5), Line(6, 32, 10, 32, 5), Line(6, 52, 10, 52, 5), Line(10, 54, 5, 66, 4, 2)},
                  0, 68);
    case '?':
      return Make(10, {Spline({{4, 13}, {12, 4}, {23, 2}, {34, 8}, {36, 19}, {25, 30}, {20, 40}}, {kThin, kThin, kThin, 5, kThick, 5, 5}),
                       Line(18, 53, 22, 53, 5), Line(18, 56, 22, 56, 5)});
    default:
      return Square();  // signs the game never prints
  }
}

// Lower-case letters are the capitals again, some set a little narrower or wider.
Glyph Lower(char c) {
  // Capital letters sit 32 codes below their lower-case partners; GlyphFor() lets only 'a' to 'z'
  // in here.
  Glyph g = Capital(static_cast<char>(c - 32));
  int ink = g.ink;
  switch (c) {
    case 'i': ink = 5; break;
    case 'o': ink = 15; break;
    case 'p': ink = 14; break;
    case 's': ink = 13; break;
    case 't': ink = 12; break;
    default: break;
  }
  if (ink != g.ink) {
    // Only x is scaled, so heights and stroke thicknesses stay as they were. In 'i' the stem at 14
    // moves to 14 * 5 / 7 = 10, the middle of the new box of 20 units.
    for (Stroke& st : g.strokes)
      for (Pt& p : st.pts) p.x = p.x * ink / g.ink;
    // Set after the loop, which still divides by the old width.
    g.ink = ink;
  }
  return g;
}

Glyph GlyphFor(int code) {
  // Bytes above 127 match none of the ranges, whether char is signed or not, and end as the
  // square; a multi-byte UTF-8 character therefore gives one square per byte.
  char c = static_cast<char>(code);
  if (c >= 'A' && c <= 'Z') return Capital(c);
  if (c >= 'a' && c <= 'z') return Lower(c);
  if (c >= '0' && c <= '9') return Digit(c);
  return Punctuation(c);
}

// Draws glyph g with its box's top-left (the capitals' top) at the transform's offset.
void DrawGlyph(Coverage& m, const Glyph& g, const Transform& tf) {
  // The box is ink * 4 units wide, so a stroke that overshoots is cut at the side and cannot spill
  // into the blank columns between glyphs.
  DrawStrokes(m, g.strokes, tf, Clip{0, g.clipTop, g.ink * 4, g.clipBottom});
}

constexpr int kStripWidth = 1770;
constexpr int kStripHeight = 22;
// Both ends are included: five blank columns, matching the advance of 5 that TextWidth() and
// RenderText() give a space.
constexpr int kSpaceFirst = 1212, kSpaceLast = 1216;

}  // namespace

FontStrip BuildFontStrip() {
  FontStrip strip;
  strip.width = kStripWidth;
  strip.height = kStripHeight;
  strip.levels.assign(static_cast<size_t>(kStripWidth) * kStripHeight, 0);
  // The first run is a marker the game skips; then codes 33..122.
  std::vector<Glyph> glyphs{Square()};
  // Codes without a drawing still get a square, because position in the strip is what identifies a
  // glyph; leaving one out would shift the codes after it.
  for (int code = 33; code <= 122; ++code) glyphs.push_back(GlyphFor(code));

  int total = 0;
  for (const Glyph& g : glyphs) total += g.ink;
  // Spread the glyphs evenly, keeping a gap wide enough for the space's columns.
  int gap = (kStripWidth - total - 8) / static_cast<int>(glyphs.size());
  int x = 2;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    // A glyph that would touch the space's columns, or the one just before them, moves past them
    // whole. 'd' would start at 1198 and cover 1212, so it starts at 1216 + 1 + 4 = 1221 instead.
    if (x <= kSpaceLast && x + g.ink > kSpaceFirst - 1) x = kSpaceLast + 1 + gap / 2;
    // Checked before drawing, as a column past the width would land in the next row of levels. On
    // an error the strip is returned partly filled, so callers must look at error first.
    if (x + g.ink > kStripWidth) {
      strip.error = "font strip overflows at glyph " + std::to_string(i);
      return strip;
    }
    Coverage m(g.ink, kStripHeight);
    // 256 stands for a factor of one, so four units make one pixel here; the glyph is moved down
    // to the capitals' row.
    DrawGlyph(m, g, Transform{256, 256, 256, 0, kCapTopRow});
    for (int col = 0; col < g.ink; ++col) {
      int ink = 0;
      for (int row = 0; row < kStripHeight; ++row) {
        // Rounds coverage from 0..255 to 0..15: 8 still gives 0, 9 gives 1 and 255 gives 15.
        int level = (m.At(col, row) * 15 + 127) / 255;
        strip.levels[static_cast<size_t>(row) * kStripWidth + x + col] = static_cast<uint8_t>(level);
        // Collects the rounded levels, not the coverage, so a column too faint to survive the
        // rounding counts as empty.
        ink |= level;
      }
      // Blank columns separate the glyphs, so one inside a glyph would split it into two runs and
      // put the codes after it out of step.
      if (!ink) {
        strip.error = "glyph " + std::to_string(i) + " has an empty column " + std::to_string(col);
        return strip;
      }
    }
    x += g.ink + gap;
  }
  return strip;
}

int TextWidth(std::string_view text, const TextStyle& st) {
  int w = 0;
  for (unsigned char c : text) {
    int adv = c == ' ' ? 5 : GlyphFor(c).ink + 1;
    // Both factors have 256 as one, hence 65536: an 'A' with advance 17 at scale 512 and xscale
    // 256 takes 34 pixels. The division rounds per character, so RenderText() has to use this same
    // expression or its pen would drift from the measured width.
    w += adv * st.scale * st.xscale / 65536 + st.tracking;
  }
  // Tracking goes between characters, so the share added after the last one is taken off.
  return w - st.tracking;
}

SetText RenderText(std::string_view text, const TextStyle& st) {
  SetText out;
  // Rounded up, with two rows to spare; the width gets two spare columns as well.
  int height = (kStripHeight * st.scale + 255) / 256 + 2;
  out.mask = Coverage(TextWidth(text, st) + 2, height);
  out.capTop = (kCapTopRow * st.scale + 128) / 256;
  // Capitals are 15 rows tall. At scale 512 capTop is 6 and the baseline 6 + 30 = 36.
  out.baseline = out.capTop + (15 * st.scale + 128) / 256;
  int pen = 0;
  for (unsigned char c : text) {
    int adv = c == ' ' ? 5 : GlyphFor(c).ink + 1;
    // A space only moves the pen; GlyphFor() would return the square for it.
    if (c != ' ') {
      // Weight scales the stroke thickness alone, so bolder text keeps the same advances and the
      // width measured above.
      Transform tf{st.scale * st.xscale / 256, st.scale, st.scale * st.weight / 256, pen, out.capTop};
      DrawGlyph(out.mask, GlyphFor(c), tf);
    }
    pen += adv * st.scale * st.xscale / 65536 + st.tracking;
  }
  return out;
}

}  // namespace assetgen
