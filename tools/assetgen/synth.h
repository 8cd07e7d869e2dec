// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Integer building blocks for synthesised sound: oscillators, filters, envelopes.
#pragma once

#include <cstdint>
#include <vector>

#include "fixmath.h"

namespace assetgen {

// Phase step of an oscillator for a frequency in hundredths of a hertz.
inline uint32_t PhaseStep(int64_t centiHz, int rate) {
  return static_cast<uint32_t>((centiHz << 32) / (int64_t{rate} * 100));
}

// Sine of a 32-bit phase, -32767..32767.
inline int SineAt(uint32_t phase) { return Isin(phase >> 16); }

// Exponential decay: multiply a 2^30 level by Factor() once per sample.
struct Decay {
  int64_t level = int64_t{1} << 30;
  int64_t factor;
  Decay(int tauMs, int rate) : factor((int64_t{1} << 30) - (int64_t{1} << 30) * 1000 / (int64_t{tauMs} * rate)) {}
  // Current level 0..32768, then one step on.
  int Next() {
    int v = static_cast<int>(level >> 15);
    level = (level * factor) >> 30;
    return v;
  }
};

// One-pole low-pass; coefficient from a cut-off in hertz.
struct LowPass {
  int y = 0;
  int a = 32767;
  void Tune(int hz, int rate) { a = Clamp(static_cast<int>(int64_t{205887} * hz / rate), 1, 32767); }
  int Run(int x) {
    y += static_cast<int>((int64_t{x - y} * a) >> 15);
    return y;
  }
};

// State-variable filter (band-pass and low-pass outputs); damping in 1/32768 (lower rings more).
struct Svf {
  int low = 0, band = 0;
  int f = 0, damping = 20000;
  void Tune(int hz, int rate) { f = 2 * Isin(static_cast<uint32_t>(int64_t{hz} * 32768 / rate)); }
  void Run(int x) {
    low += static_cast<int>((int64_t{f} * band) >> 15);
    int high = x - low - static_cast<int>((int64_t{damping} * band) >> 15);
    band += static_cast<int>((int64_t{f} * high) >> 15);
  }
};

// Scales a mix so that its loudest sample reaches peak, and fades the last fadeSamples out.
std::vector<int16_t> Finish(const std::vector<int>& mix, int peak, int fadeSamples);

}  // namespace assetgen
