// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What drawing a frame costs: the graphics library's blits, each beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/STGapiBuffer.h"
#include "device/profile.h"

namespace {

constexpr uint16_t kKey = 0x8010;

// Pictures shaped like the game's: a full-screen background, a board with transparent gaps,
// a round 24 x 24 piece and a 22-row strip of glyph coverage.
struct Pictures {
  std::vector<uint16_t> backgroundPixels = std::vector<uint16_t>(240 * 320);
  std::vector<uint16_t> boardPixels = std::vector<uint16_t>(240 * 240);
  std::vector<uint16_t> piecePixels = std::vector<uint16_t>(24 * 24);
  std::vector<uint16_t> textPixels = std::vector<uint16_t>(200 * 22);
  Image background{backgroundPixels.data(), 240, 320};
  Image board{boardPixels.data(), 240, 240};
  Image piece{piecePixels.data(), 24, 24};
  Image text{textPixels.data(), 200, 22};

  Pictures() {
    for (size_t i = 0; i < backgroundPixels.size(); ++i) backgroundPixels[i] = static_cast<uint16_t>(i * 37);
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 240; ++x) {
        // Grid lines and cell edges opaque, a third of each cell transparent.
        boardPixels[y * 240 + x] = (x % 26 < 9 && y % 26 < 9) ? kKey : static_cast<uint16_t>(0x4208 + x);
      }
    }
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        const bool inside = (x - 12) * (x - 12) + (y - 12) * (y - 12) < 110;
        piecePixels[y * 24 + x] = inside ? static_cast<uint16_t>(0xFFDF - x) : kKey;
      }
    }
    for (size_t i = 0; i < textPixels.size(); ++i) textPixels[i] = static_cast<uint16_t>((i * 7) % 32);
  }
};

Pictures& Shared() {
  static Pictures pictures;
  static const bool ready = [] {
    SelectProfile(FindProfile("240x320"));
    ReconstructDisplayBuffers();
    BackBuffer.AllocateOffscreen();
    return true;
  }();
  (void)ready;
  return pictures;
}

void BM_OpaqueFullScreen(benchmark::State& state) {
  Pictures& p = Shared();
  for (auto _ : state) {
    BackBuffer.DrawImage(0, 0, 240, 320, &p.background, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 240 * 320 * 2);
}
BENCHMARK(BM_OpaqueFullScreen);

void BM_KeyedBoard(benchmark::State& state) {
  Pictures& p = Shared();
  for (auto _ : state) {
    BackBuffer.DrawImageKeyed(0, 40, 240, 240, &p.board, kKey, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 240 * 240 * 2);
}
BENCHMARK(BM_KeyedBoard);

void BM_SoftKeyedPieces(benchmark::State& state) {
  Pictures& p = Shared();
  for (auto _ : state) {
    for (int i = 0; i < 36; ++i) {
      BackBuffer.DrawImageSoftKeyed(3 + (i % 9) * 26, 43 + (i / 9) * 26, 24, 24, &p.piece, kKey, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 36 * 24 * 24 * 2);
}
BENCHMARK(BM_SoftKeyedPieces);

void BM_TintedTextLine(benchmark::State& state) {
  Pictures& p = Shared();
  for (auto _ : state) {
    BackBuffer.DrawImageTinted(20, 290, 200, 22, &p.text, 255, 200, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 200 * 22 * 2);
}
BENCHMARK(BM_TintedTextLine);

// The floor each blit is measured against: a plain copy of as many bytes.
void BM_Memcpy(benchmark::State& state, size_t bytes) {
  std::vector<unsigned char> from(bytes, 0x5A);
  std::vector<unsigned char> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK_CAPTURE(BM_Memcpy, OpaqueFullScreen, 240 * 320 * 2);
BENCHMARK_CAPTURE(BM_Memcpy, KeyedBoard, 240 * 240 * 2);
BENCHMARK_CAPTURE(BM_Memcpy, SoftKeyedPieces, 36 * 24 * 24 * 2);
BENCHMARK_CAPTURE(BM_Memcpy, TintedTextLine, 200 * 22 * 2);

}  // namespace
