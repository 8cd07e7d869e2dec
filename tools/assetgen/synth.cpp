// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Integer building blocks for synthesised sound: the final scaling step.
#include "synth.h"

#include <algorithm>
#include <cstdlib>

namespace assetgen {

std::vector<int16_t> Finish(const std::vector<int>& mix, int peak, int fadeSamples) {
  int loudest = 1;
  for (int v : mix) loudest = std::max(loudest, std::abs(v));
  std::vector<int16_t> out;
  out.reserve(mix.size());
  int n = static_cast<int>(mix.size());
  for (int i = 0; i < n; ++i) {
    int64_t v = int64_t{mix[static_cast<size_t>(i)]} * peak / loudest;
    int left = n - 1 - i;
    if (left < fadeSamples) v = v * left / fadeSamples;
    out.push_back(static_cast<int16_t>(Clamp(static_cast<int>(v), -32767, 32767)));
  }
  return out;
}

}  // namespace assetgen
