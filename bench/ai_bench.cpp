// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// How long the computer thinks over one move, per level, and how many capture counts it makes.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "ai/search.h"
#include "game/state.h"
#include "device/device.h"

namespace {

using Rows = std::array<std::string_view, 9>;

// A middle game with most pieces still on the board and many captures in reach of both sides.
const Rows kCrowded = {
    "W.WW.WW.W",
    ".W..W..W.",
    "W.B.W.BW.",
    "..WB..W.B",
    ".B..WB...",
    "B..W..B.W",
    ".BW.B..B.",
    "B..B..B..",
    ".B.B..B.B",
};

void SetPosition(int which) {
  if (which == 0) {
    PiecesOption = 0;
    NewGame();
  } else {
    for (int r = 0; r < kBoardSize; r++)
      for (int c = 0; c < kBoardSize; c++)
        Board[r][c] = kCrowded[r][c] == 'B' ? kBlack : kCrowded[r][c] == 'W' ? kWhite : 0;
  }
  SideToMove = kWhite;  // the computer's turn
}

// Arguments: level (0 Easy, 1 Medium, 2 Difficult), position (0 the 18-piece start, 1 crowded).
void BM_ChooseComputerMove(benchmark::State& state) {
  DifficultyLevel = static_cast<int32_t>(state.range(0));
  SetPosition(static_cast<int>(state.range(1)));
  RuntimeSeed(1);
  const uint64_t before = CaptureCountCalls;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChooseComputerMove(0));
    benchmark::ClobberMemory();
  }
  const double counts = static_cast<double>(CaptureCountCalls - before);
  state.counters["captures/s"] = benchmark::Counter(counts, benchmark::Counter::kIsRate);
  state.counters["captures/move"] = benchmark::Counter(counts, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ChooseComputerMove)
    ->ArgNames({"level", "crowded"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
