// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Anti-aliased stroke drawing: round-capped tapered lines, splines and arcs into a coverage mask.
#pragma once

#include <vector>

#include "picture.h"

namespace assetgen {

struct Pt {
  int x, y;
};

// A polyline with a pen radius at each point; the pen is round, so joins and ends are round.
struct Stroke {
  std::vector<Pt> pts;
  std::vector<int> radii;
};

// Shapes are designed in quarter pixels. A Transform maps them into a mask: scale (256 = one
// quarter pixel per quarter pixel) horizontally and vertically, the pen radius scale, and the
// offset in pixels of the shape's origin.
struct Transform {
  int sx = 256, sy = 256, sr = 256;
  int offX = 0, offY = 0;
};

// Clip rectangle in the shape's own quarter-pixel units (left, top, right, bottom).
struct Clip {
  int l, t, r, b;
};

// Adds the strokes into the mask (union), 4 x 4 samples per pixel, only inside the clip.
void DrawStrokes(Coverage& m, const std::vector<Stroke>& strokes, const Transform& tf, const Clip& clip);

// Builders, all in quarter pixels.
Stroke Line(int x0, int y0, int x1, int y1, int r0, int r1 = -1);
Stroke Dot(int x, int y, int r);
// A Catmull-Rom curve through the points; radii per point.
Stroke Spline(const std::vector<Pt>& pts, const std::vector<int>& radii);
// Part of an ellipse from angle a0 to a1 in degrees (0 = right, 90 = down), the pen thick where
// the curve runs vertically and thin where it runs horizontally.
Stroke Arc(int cx, int cy, int rx, int ry, int a0, int a1, int thick, int thin);

// A filled convex or star-shaped polygon given in pixels times 8, into the mask (union).
void FillPolygon(Coverage& m, const std::vector<Pt>& eighths);
// A filled ellipse, centre and radii in pixels times 8; soft edges.
void FillEllipse(Coverage& m, int cx, int cy, int rx, int ry);

}  // namespace assetgen
