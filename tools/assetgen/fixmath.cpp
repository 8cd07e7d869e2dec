// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Integer maths for the asset generator: sine table, hashing, noise and square root.
#include "fixmath.h"

#include <array>

namespace assetgen {

namespace {

// A full turn is 65536 angle steps, so a quarter is 16384. The table holds one entry more, so that
// both zero and the peak can be read directly.
constexpr int kQuarter = 16384;

// A quarter sine wave, built once from its Taylor series in 2^30 fixed point.
std::array<int, kQuarter + 1> BuildQuarterWave() {
  std::array<int, kQuarter + 1> t{};
  const int64_t halfPi = 1686629713;  // pi / 2 in 2^30 units
  for (int i = 0; i <= kQuarter; ++i) {
    int64_t x = halfPi * i / kQuarter;
    int64_t x2 = (x * x) >> 30;
    int64_t term = x, sum = x;
    for (int k = 1; k <= 7; ++k) {
      // Each term comes from the one before, without factorials: k = 1 divides by 2 * 3, k = 2 by
      // 4 * 5, and the minus makes the signs alternate.
      term = -((term * x2) >> 30) / ((2 * k) * (2 * k + 1));
      sum += term;
    }
    int64_t v = (sum * 32767 + (int64_t{1} << 29)) >> 30;
    t[i] = static_cast<int>(v > 32767 ? 32767 : v);
  }
  return t;
}

const std::array<int, kQuarter + 1>& QuarterWave() {
  static const std::array<int, kQuarter + 1> table = BuildQuarterWave();
  return table;
}

int SmoothStep(int t) {  // t in 0..4096, 3t^2 - 2t^3
  int64_t tt = t;
  // The product can reach 2^36, hence the 64-bit operand; the midpoint 2048 maps to itself.
  return static_cast<int>((tt * tt * (3 * 4096 - 2 * tt)) >> 24);
}

int Wrap(int v, int period) {
  // A period of zero or less means no repeat.
  if (period <= 0) return v;
  int r = v % period;
  return r < 0 ? r + period : r;
}

// Rounds down for negative a too, given a positive b: FloorDiv(-1, 26) is -((1 + 25) / 26) = -1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int Isin(uint32_t angle) {
  angle &= 0xFFFF;
  const auto& q = QuarterWave();
  uint32_t part = angle & (kQuarter - 1);
  switch (angle >> 14) {
    case 0: return q[part];
    case 1: return q[kQuarter - part];
    case 2: return -q[part];
    default: return -q[kQuarter - part];
  }
}

uint32_t Isqrt(uint64_t v) {
  uint64_t r = 0, bit = uint64_t{1} << 62;
  while (bit > v) bit >>= 2;
  // Settles one bit of the root per pass and rounds down: 10 gives up 4, then 5, and leaves r = 3.
  while (bit) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<uint32_t>(r);
}

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

int Noise(int x, int y, int cellW, int cellH, int periodX, int periodY, uint32_t seed) {
  int cx = FloorDiv(x, cellW), cy = FloorDiv(y, cellH);
  int fx = SmoothStep((x - cx * cellW) * 4096 / cellW);
  int fy = SmoothStep((y - cy * cellH) * 4096 / cellH);
  // Periods count cells, not pixels; a corner value is the hash's top 12 bits, 0 to 4095.
  auto at = [&](int i, int j) {
    return static_cast<int>(Hash(Wrap(i, periodX), Wrap(j, periodY), seed) >> 20);
  };
  int top = Mix(at(cx, cy), at(cx + 1, cy), fx);
  int bottom = Mix(at(cx, cy + 1), at(cx + 1, cy + 1), fx);
  return Mix(top, bottom, fy);
}

}  // namespace assetgen
