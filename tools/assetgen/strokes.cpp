// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Anti-aliased stroke drawing: round-capped tapered lines, splines and arcs into a coverage mask.
#include "strokes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fixmath.h"

namespace assetgen {

namespace {

// One tapered segment in eighths of an output pixel, with its bounding box.
struct Segment {
  int64_t ax, ay, bx, by, ra, rb;
  int64_t minX, minY, maxX, maxY;
};

// Projects the sample onto the segment as t, where 65536 is the far end, and compares its distance
// with the radius interpolated at t. Clamping t makes the ends round.
bool Inside(const Segment& s, int64_t px, int64_t py) {
  if (px < s.minX || px > s.maxX || py < s.minY || py > s.maxY) return false;
  int64_t dx = s.bx - s.ax, dy = s.by - s.ay;
  int64_t len2 = dx * dx + dy * dy;
  int64_t t = 0;
  // A segment of zero length keeps t at 0, which avoids dividing by zero and leaves a disc of
  // radius ra.
  if (len2 > 0) t = std::clamp<int64_t>(((px - s.ax) * dx + (py - s.ay) * dy) * 65536 / len2, 0, 65536);
  int64_t cx = s.ax + ((dx * t) >> 16), cy = s.ay + ((dy * t) >> 16);
  int64_t r = s.ra + (((s.rb - s.ra) * t) >> 16);
  int64_t ex = px - cx, ey = py - cy;
  return ex * ex + ey * ey <= r * r;
}

// Each pixel of the mask gets 255 * (samples that hit) / 16, merged by maximum.
template <typename Hit>
void Sample(Coverage& m, int x0, int y0, int x1, int y1, Hit hit) {
  // Limiting the box to the mask keeps every Ref call in range; a shape wholly outside leaves the
  // loops empty.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, m.width - 1);
  y1 = std::min(y1, m.height - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int n = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
          if (hit(x * 8 + 1 + 2 * i, y * 8 + 1 + 2 * j)) ++n;
      int v = n * 255 / 16;
      if (v > m.Ref(x, y)) m.Ref(x, y) = static_cast<uint8_t>(v);
    }
}

}  // namespace

void DrawStrokes(Coverage& m, const std::vector<Stroke>& strokes, const Transform& tf, const Clip& clip) {
  // Doubling turns quarter pixels into eighths: q = 10 at scale 256 with offset 3 gives 20 + 24 =
  // 44, or 5.5 pixels. Radii take no offset.
  auto mx = [&](int64_t q) { return q * 2 * tf.sx / 256 + int64_t{tf.offX} * 8; };
  auto my = [&](int64_t q) { return q * 2 * tf.sy / 256 + int64_t{tf.offY} * 8; };
  auto mr = [&](int64_t q) { return q * 2 * tf.sr / 256; };
  std::vector<Segment> segs;
  int64_t bx0 = INT64_MAX, by0 = INT64_MAX, bx1 = INT64_MIN, by1 = INT64_MIN;
  for (const Stroke& s : strokes) {
    for (size_t i = 0; i < s.pts.size(); ++i) {
      // The last point is paired with itself, so a stroke of one point still yields a segment and
      // draws a disc.
      size_t j = i + 1 < s.pts.size() ? i + 1 : i;
      Segment g{mx(s.pts[i].x), my(s.pts[i].y), mx(s.pts[j].x), my(s.pts[j].y), mr(s.radii[i]), mr(s.radii[j]), 0, 0, 0, 0};
      int64_t r = std::max(g.ra, g.rb);
      g.minX = std::min(g.ax, g.bx) - r;
      g.maxX = std::max(g.ax, g.bx) + r;
      g.minY = std::min(g.ay, g.by) - r;
      g.maxY = std::max(g.ay, g.by) + r;
      bx0 = std::min(bx0, g.minX);
      by0 = std::min(by0, g.minY);
      bx1 = std::max(bx1, g.maxX);
      by1 = std::max(by1, g.maxY);
      segs.push_back(g);
    }
  }
  // Without segments the bounds still hold their extreme starting values and must not reach
  // Sample.
  if (segs.empty()) return;
  int64_t cl = mx(clip.l), ct = my(clip.t), cr = mx(clip.r), cb = my(clip.b);
  // All segments are tested together, so a sample counts once however many overlap there. The
  // clip's right and bottom edges are exclusive.
  auto hit = [&](int64_t px, int64_t py) {
    if (px < cl || px >= cr || py < ct || py >= cb) return false;
    for (const Segment& g : segs)
      if (Inside(g, px, py)) return true;
    return false;
  };
  // Plain division would round negative bounds towards zero; this rounds down, so -1 gives pixel
  // -1 and -9 gives -2.
  auto floorDiv8 = [](int64_t v) { return static_cast<int>(v >= 0 ? v / 8 : -((-v + 7) / 8)); };
  Sample(m, floorDiv8(bx0), floorDiv8(by0), floorDiv8(bx1), floorDiv8(by1), hit);
}

Stroke Line(int x0, int y0, int x1, int y1, int r0, int r1) {
  return Stroke{{{x0, y0}, {x1, y1}}, {r0, r1 < 0 ? r0 : r1}};
}

Stroke Dot(int x, int y, int r) { return Stroke{{{x, y}}, {r}}; }

// Needs at least one point and a radius for each; a single point comes back as a dot.
Stroke Spline(const std::vector<Pt>& pts, const std::vector<int>& radii) {
  Stroke s;
  const int steps = 6;
  int n = static_cast<int>(pts.size());
  // Repeating the end points gives the first and last spans the outer neighbours they lack.
  auto at = [&](int i) { return pts[static_cast<size_t>(Clamp(i, 0, n - 1))]; };
  for (int i = 0; i + 1 < n; ++i) {
    Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int k = 0; k < steps; ++k) {
      int64_t k1 = k, k2 = k1 * k, k3 = k2 * k;
      auto blend = [&](int a, int b, int c, int d) {
        // The cubic at k/6, multiplied by 432 (2 * 6^3) to stay in integers. At k = 0 it is
        // exactly b, so the curve meets its points; for 0, 10, 20, 30 at k = 3 it gives 6480 / 432
        // = 15.
        int64_t v = 216 * 2 * int64_t{b} + 36 * k1 * (c - a) + 6 * k2 * (2 * a - 5 * b + 4 * c - d) +
                    k3 * (-a + 3 * b - 3 * c + d);
        return static_cast<int>(v >= 0 ? (v + 216) / 432 : -((-v + 216) / 432));
      };
      s.pts.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
      s.radii.push_back(radii[static_cast<size_t>(i)] + (radii[static_cast<size_t>(i) + 1] - radii[static_cast<size_t>(i)]) * k / steps);
    }
  }
  // Spans stop one step short of their end, which the next span supplies; only the final point is
  // left to add.
  s.pts.push_back(pts.back());
  s.radii.push_back(radii.back());
  return s;
}

Stroke Arc(int cx, int cy, int rx, int ry, int a0, int a1, int thick, int thin) {
  Stroke s;
  // About one step per 8 degrees, but at least 8: a full circle gets 45, a quarter 11.
  int steps = std::max(8, std::abs(a1 - a0) / 8);
  for (int k = 0; k <= steps; ++k) {
    int deg = a0 + (a1 - a0) * k / steps;
    // The double modulo brings negative angles into 0..359: -90 becomes 270, then 49152 of 65536.
    uint32_t turn = static_cast<uint32_t>((deg % 360 + 360) % 360) * 65536u / 360u;
    int c = Icos(turn), sn = Isin(turn);
    s.pts.push_back({cx + (rx * c + (c >= 0 ? 16383 : -16383)) / 32767, cy + (ry * sn + (sn >= 0 ? 16383 : -16383)) / 32767});
    s.radii.push_back(thin + (thick - thin) * std::abs(c) / 32767);
  }
  return s;
}

// Even-odd test: each edge crossed to the right of the sample flips the state. The outline closes
// itself, as j starts at the last point.
void FillPolygon(Coverage& m, const std::vector<Pt>& p) {
  if (p.size() < 3) return;
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  for (Pt q : p) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  auto hit = [&](int64_t px, int64_t py) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      int64_t xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
      // Counting just one end of an edge as above keeps a shared vertex from being counted twice,
      // and skips horizontal edges.
      if ((yi > py) != (yj > py)) {
        // px < xi + (py - yi) * (xj - xi) / (yj - yi), without division
        int64_t lhs = (px - xi) * (yj - yi), rhs = (py - yi) * (xj - xi);
        // Multiplying by a negative yj - yi reverses the comparison.
        if (yj - yi > 0 ? lhs < rhs : lhs > rhs) in = !in;
      }
    }
    return in;
  };
  // The extra pixel each way makes up for division rounding negative bounds towards zero.
  Sample(m, x0 / 8 - 1, y0 / 8 - 1, x1 / 8 + 1, y1 / 8 + 1, hit);
}

void FillEllipse(Coverage& m, int cx, int cy, int rx, int ry) {
  auto hit = [&](int64_t px, int64_t py) {
    int64_t dx = (px - cx) * ry, dy = (py - cy) * rx;
    // The ellipse equation multiplied through by the squares of both radii, so nothing is divided
    // or rounded.
    return dx * dx + dy * dy <= int64_t{rx} * rx * ry * ry;
  };
  Sample(m, (cx - rx) / 8 - 1, (cy - ry) / 8 - 1, (cx + rx) / 8 + 1, (cy + ry) / 8 + 1, hit);
}

}  // namespace assetgen
