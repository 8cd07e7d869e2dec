// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Pictures of the menus and the screens around them: banner, bar, planks, binding screen, splash.
#include <algorithm>
#include <string>

#include "fixmath.h"
#include "glyphs.h"
#include "pictures.h"
#include "strokes.h"
#include "wood.h"

namespace assetgen {

namespace {

// The studio that made the game, on the splash and the logo lines.
const char* const kStudio = "TALLOWMOTH";
const char* const kStudioLine = "TALLOWMOTH GAMES";

const Rgb kGoldTop{255, 236, 170};
const Rgb kGoldBottom{222, 158, 62};
const Rgb kCream{238, 226, 190};
const Rgb kInk{52, 28, 12};

// How a piece of lettering is painted: a fill running from top to bottom colour, an optional
// outline and a drop shadow to the bottom right (the light comes from the top left).
struct Lettering {
  TextStyle style;
  Rgb top, bottom;
  int outline = 0;
  Rgb outlineColour{};
  int shadow = 0;
  int shadowOpacity = 0;
};

// Paints text with the top of its capitals at row y, centred on column cx.
void Letter(Picture& p, std::string_view text, int cx, int y, const Lettering& l) {
  SetText t = RenderText(text, l.style);
  int x0 = cx - TextWidth(text, l.style) / 2, y0 = y - t.capTop;
  int capH = std::max(1, t.baseline - t.capTop);
  Coverage edge = l.outline ? Dilate(t.mask, l.outline) : t.mask;
  if (l.shadow) p.Paint(edge, x0 + l.shadow, y0 + l.shadow, Rgb{20, 10, 4}, l.shadowOpacity);
  if (l.outline) p.Paint(edge, x0, y0, l.outlineColour);
  for (int j = 0; j < t.mask.height; ++j) {
    Rgb c = Lerp(l.top, l.bottom, Clamp((j - t.capTop) * 255 / capH, 0, 255));
    for (int i = 0; i < t.mask.width; ++i) p.Blend(x0 + i, y0 + j, c, t.mask.At(i, j));
  }
}

// Pixels never painted on a black canvas become the key colour.
void KeyOutBlack(Picture& p) {
  for (Rgb& c : p.px)
    if (c == Rgb{0, 0, 0}) c = kKey;
}

// A moth with open wings, centred on (cx, cy) in pixels, wingspan about 2 * span pixels.
Coverage MothMask(int w, int h, int cx, int cy, int span) {
  Coverage m(w, h);
  int c8x = cx * 8, c8y = cy * 8, s = span * 8;
  for (int side : {-1, 1}) {
    // Forewing: a broad swept triangle with a rounded tip; hindwing: a smaller round lobe.
    FillPolygon(m, {{c8x + side * s / 12, c8y - s / 10}, {c8x + side * s * 2 / 3, c8y - s * 3 / 5},
                    {c8x + side * s, c8y - s * 9 / 20}, {c8x + side * s * 19 / 20, c8y - s / 6},
                    {c8x + side * s / 2, c8y + s / 10}, {c8x + side * s / 12, c8y + s / 12}});
    FillEllipse(m, c8x + side * s * 2 / 5, c8y + s / 4, s * 7 / 20, s / 4);
  }
  FillEllipse(m, c8x, c8y + s / 20, s / 12, s * 2 / 5);
  // Feathered antennae, drawn as thin strokes in quarter pixels.
  std::vector<Stroke> antennae = {
      Spline({{cx * 4, cy * 4 - span * 4 / 3}, {cx * 4 - span / 2, cy * 4 - span * 2}, {cx * 4 - span * 3 / 2, cy * 4 - span * 12 / 5}}, {3, 2, 2}),
      Spline({{cx * 4, cy * 4 - span * 4 / 3}, {cx * 4 + span / 2, cy * 4 - span * 2}, {cx * 4 + span * 3 / 2, cy * 4 - span * 12 / 5}}, {3, 2, 2})};
  DrawStrokes(m, antennae, Transform{}, Clip{0, 0, w * 4, h * 4});
  return m;
}

// Carved grooves: a dark line with a lit line under it.
void Groove(Picture& p, int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x) {
    Light(p, x, y, -90);
    Light(p, x, y + 1, 50);
  }
}

// A plank on the key colour: rows 7-28 of the picture, from x0 to x1 with a rounded right end.
Picture Plank(int width, int x0, int x1, const Timber& wood, uint32_t seed) {
  Picture p(width, 32, kKey);
  const int top = 7, bottom = 28, radius = 6;
  for (int y = top; y <= bottom; ++y) {
    // The right end is cut round at its corners.
    int inset = 0;
    int dy = std::max(top + radius - y, y - (bottom - radius));
    if (dy > 0) inset = radius - static_cast<int>(Isqrt(uint64_t(radius * radius - dy * dy)));
    int end = x1 - inset;
    for (int x = x0; x <= end; ++x) {
      Rgb c = WoodAt(wood, Grain{seed, 7, 0, false}, x, y);
      int fromTop = y - top, fromBottom = bottom - y, fromEnd = end - x;
      if (fromTop == 0 || fromBottom == 0 || fromEnd == 0) c = Rgb{34, 18, 8};
      else if (fromTop == 1) c = Lerp(c, Rgb{255, 236, 200}, 110);
      else if (fromTop == 2) c = Lerp(c, Rgb{255, 236, 200}, 40);
      else if (fromBottom == 1) c = Lerp(c, Rgb{20, 10, 4}, 120);
      else if (fromBottom == 2) c = Lerp(c, Rgb{20, 10, 4}, 50);
      else if (fromEnd == 1) c = Lerp(c, Rgb{20, 10, 4}, 110);
      p.Set(x, y, c);
    }
  }
  return p;
}

}  // namespace

Picture TitleBannerPicture() {
  Picture p(240, 77);
  FillWood(p, 0, 0, 240, 77, kSignWood, Grain{41, 9, 0, false});
  Bevel(p, 0, 0, 240, 72, 2, 110);
  // The sign's lower edge throws a shadow band onto the boards below it.
  for (int y = 72; y < 77; ++y)
    for (int x = 0; x < 240; ++x) p.Set(x, y, Lerp(WoodAt(kSignWood, Grain{41, 9, 0, false}, x, y), Rgb{60, 34, 16}, 150 - (y - 72) * 14));
  for (int x = 0; x < 240; ++x) p.Set(x, 71, Rgb{70, 40, 18});
  Groove(p, 4, 235, 66);
  // Two stones at the left; the name stays right of column 50 so the small screens show all of it.
  const Rgb key = kKey;
  p.Place(StonePicture(-1, 24), 20, 30, &key);
  p.Place(StonePicture(+1, 24), 8, 16, &key);
  Lettering small{{190, 256, 256, 3}, {120, 62, 24}, {92, 46, 18}, 0, {}, 1, 70};
  Letter(p, "POCKET", 138, 8, small);
  Lettering big{{460, 222, 270, 1}, kGoldTop, kGoldBottom, 2, kInk, 2, 150};
  Letter(p, "OXTAVEL", 138, 28, big);
  return p;
}

Picture BottomBarPicture() {
  Picture p(240, 48);
  FillWood(p, 0, 0, 240, 48, kBarWood, Grain{53, 8, 0, false});
  for (int x = 0; x < 240; ++x) {
    p.Set(x, 0, Rgb{70, 42, 20});
    Light(p, x, 1, 120);
    Light(p, x, 2, 50);
    Light(p, x, 46, -80);
    p.Set(x, 47, Rgb{60, 36, 18});
  }
  Groove(p, 0, 239, 4);
  Groove(p, 0, 239, 42);
  return p;
}

Picture ItemPlankPicture() { return Plank(160, 0, 149, kPlankWood, 61); }

Picture SelectedPlankPicture() {
  Picture p = Plank(200, 10, 189, kSelectedWood, 67);
  // A thin brass inlay along the plank, and a white stone marking the chosen entry.
  for (int x = 12; x <= 178; ++x) {
    p.Set(x, 10, Lerp(p.At(x, 10), Rgb{240, 196, 96}, 150));
    p.Set(x, 25, Lerp(p.At(x, 25), Rgb{240, 196, 96}, 110));
  }
  Picture stone = StonePicture(+1, 14);
  for (int j = 0; j < 14; ++j)
    for (int i = 0; i < 14; ++i)
      if (!(stone.At(i, j) == kKey)) p.Set(20 + i, 11 + j, stone.At(i, j));
  return p;
}

Picture BindingPicture() {
  Picture p(176, 245);
  Lettering title{{330, 240, 256, 2}, kGoldTop, kGoldBottom, 0, {}, 0, 0};
  Letter(p, "CONTROLS", 88, 8, title);
  // A rule under the title with a stone at its middle.
  for (int x = 24; x < 152; ++x) {
    int fade = 255 - std::abs(x - 88) * 3;
    p.Set(x, 36, Lerp(Rgb{0, 0, 0}, Rgb{200, 150, 70}, Clamp(fade, 40, 255)));
  }
  const Rgb key = kKey;
  Picture stone = StonePicture(+1, 9);
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i)
      if (!(stone.At(i, j) == key)) p.Set(84 + i, 32 + j, stone.At(i, j));
  const char* const keys[] = {"LEFT", "RIGHT", "UP", "DOWN", "PLAY", "EXIT", "EXIT"};
  TextStyle prompt{150, 200, 300, 1};
  TextStyle name{180, 220, 300, 1};
  for (int i = 0; i < 7; ++i) {
    int top = 47 + 25 * i;
    std::string lead = "PRESS A KEY FOR";
    int w1 = TextWidth(lead, prompt), w2 = TextWidth(keys[i], name);
    int x = 88 - (w1 + 5 + w2) / 2;
    Lettering a{prompt, kCream, Rgb{200, 186, 150}, 0, {}, 0, 0};
    Lettering b{name, kGoldTop, kGoldBottom, 0, {}, 0, 0};
    Letter(p, lead, x + w1 / 2, top + 9, a);
    Letter(p, keys[i], x + w1 + 5 + w2 / 2, top + 8, b);
  }
  Lettering logo{{128, 230, 256, 2}, kCream, Rgb{214, 196, 150}, 0, {}, 0, 0};
  Letter(p, kStudioLine, 94, 227, logo);
  Coverage moth = MothMask(176, 245, 16, 232, 7);
  p.Paint(moth, 0, 0, Rgb{214, 196, 150});
  KeyOutBlack(p);
  return p;
}

Picture SplashPicture() {
  Picture p(176, 135);
  const int fx = 88, fy = 40;  // the flame
  // Candle glow: warm light falling off with distance from the flame.
  for (int y = 0; y < 135; ++y)
    for (int x = 0; x < 176; ++x) {
      int dx = x - fx, dy = (y - fy) * 5 / 4;
      int d = static_cast<int>(Isqrt(uint64_t(dx * dx + dy * dy)));
      int glow = Clamp(255 - d * 255 / 64, 0, 255);
      glow = glow * glow / 255;
      p.Set(x, y, Lerp(Rgb{0, 0, 0}, Rgb{120, 62, 18}, glow));
    }
  // The candle: wax lit from the flame above, darker towards its foot and right side.
  for (int y = 54; y < 92; ++y)
    for (int x = 79; x <= 97; ++x) {
      int shade = 255 - (y - 54) * 3 - std::max(0, x - 86) * 9 - std::max(0, 82 - x) * 12;
      p.Set(x, y, Lerp(Rgb{30, 18, 10}, Rgb{246, 226, 184}, Clamp(shade, 30, 255)));
    }
  Coverage drip(176, 135);
  FillEllipse(drip, 88 * 8, 54 * 8, 9 * 8 + 4, 3 * 8);
  FillEllipse(drip, 81 * 8, 60 * 8, 2 * 8, 6 * 8);
  FillEllipse(drip, 93 * 8, 58 * 8, 2 * 8, 4 * 8);
  p.Paint(drip, 0, 0, Rgb{252, 238, 204});
  Coverage dish(176, 135);
  FillEllipse(dish, 88 * 8, 92 * 8, 26 * 8, 4 * 8);
  p.Paint(dish, 0, 0, Rgb{150, 96, 40});
  Coverage dishTop(176, 135);
  FillEllipse(dishTop, 86 * 8, 91 * 8, 20 * 8, 2 * 8);
  p.Paint(dishTop, 0, 0, Rgb{226, 170, 84});
  // Wick and flame: an outer orange teardrop round a pale yellow core.
  for (int y = 48; y < 54; ++y) p.Set(88, y, Rgb{40, 24, 14});
  Coverage flame(176, 135), core(176, 135);
  FillEllipse(flame, fx * 8, 43 * 8, 5 * 8, 9 * 8);
  FillPolygon(flame, {{fx * 8 - 30, 38 * 8}, {fx * 8 + 2, 26 * 8}, {fx * 8 + 34, 38 * 8}});
  FillEllipse(core, fx * 8, 45 * 8, 3 * 8, 6 * 8);
  p.Paint(flame, 0, 0, Rgb{255, 150, 40});
  p.Paint(core, 0, 0, Rgb{255, 244, 190});
  // The moth circling the flame, its wings lit on the side that faces it.
  Coverage moth = MothMask(176, 135, 128, 30, 17);
  for (int y = 0; y < 135; ++y)
    for (int x = 0; x < 176; ++x) {
      int a = moth.At(x, y);
      if (!a) continue;
      int lit = Clamp(255 - (x - 112) * 7 - std::max(0, y - 30) * 4, 0, 255);
      p.Blend(x, y, Lerp(Rgb{52, 34, 22}, Rgb{214, 160, 96}, lit), a);
    }
  Lettering name{{270, 220, 256, 2}, kGoldTop, kGoldBottom, 1, Rgb{40, 20, 6}, 0, 0};
  Letter(p, kStudio, 88, 102, name);
  Lettering games{{120, 256, 256, 6}, kCream, Rgb{200, 180, 140}, 0, {}, 0, 0};
  Letter(p, "GAMES", 88, 125, games);
  return p;
}

Coverage LogoStripCoverage() {
  Coverage c(175, 23);
  const TextStyle style{170, 225, 256, 1};
  SetText t = RenderText(kStudioLine, style);
  // The moth and the name together, centred in the strip.
  int group = 16 + 4 + TextWidth(kStudioLine, style);
  int left = (175 - group) / 2;
  Merge(c, t.mask, left + 20, 6 - t.capTop);
  Merge(c, MothMask(175, 23, left + 8, 12, 7), 0, 0);
  return c;
}

}  // namespace assetgen
