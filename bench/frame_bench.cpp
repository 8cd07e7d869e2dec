// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What whole frames cost: the main menu, a crowded game and the key-binding screen, each beside a
// memcpy of as many bytes as the frame writes. The ratio of the two, printed at the end of the run,
// is how far a frame is from the memory's limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/state.h"
#include "game/turn.h"
#include "gfx/STGapiBuffer.h"
#include "device/gx.h"
#include "device/profile.h"
#include "device/resources.h"
#include "screens/binding.h"
#include "screens/game_screen.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "test_support.h"

#ifndef OXTAVEL_BLIT_COUNTER
#error "frame_bench counts the bytes a frame writes with the blit counter, which OXTAVEL_BENCH turns on"
#endif

namespace {

// Brings the emulated 240 x 320 device up as start-up does, once.
void BringUpDevice() {
  static bool up = false;
  if (!up) SetUpScreen("240x320");
  up = true;
}

void MainMenu() {
  InMenu = 1;
  BindingMode = 0;
  MenuPage = 0;
  MenuItem = 0;
}

// An 18-piece game well under way: Black has lost 5 pieces and White 3, the last move's three
// captures are marked, pieces of both sides have left their rows, White has a piece lifted and the
// cursor is in its visible phase.
void CrowdedGame() {
  InMenu = 0;
  BindingMode = 0;
  PiecesOption = 0;
  NewGame();
  const struct {
    int row, col, side;
  } cells[] = {
      {7, 1, 0}, {7, 4, 0}, {8, 6, 0}, {7, 7, 0}, {8, 2, 0},  // Black's lost pieces
      {1, 3, 0}, {0, 5, 0}, {1, 8, 0},                        // White's
      {1, 0, 0}, {4, 0, kWhite}, {1, 2, 0}, {3, 6, kWhite},   // White's moves
      {7, 0, 0}, {5, 2, kBlack},                              // Black's
      {1, 1, 0},                                              // the lifted piece's home cell
  };
  for (const auto& c : cells) Board[c.row][c.col] = c.side;
  CaptureMarks[7][1] = CaptureMarks[7][4] = CaptureMarks[8][6] = 1;
  PieceCount[kBlack + 1] = 13;
  PieceCount[kWhite + 1] = 15;  // the lifted piece still counts
  SideToMove = kWhite;
  PieceSelected = 1;
  SelectedRow = 1;
  SelectedCol = 1;
  CursorRow = 5;
  CursorCol = 6;
  BlinkPhase = 100;
}

void BindingPrompt() {
  InMenu = 1;
  BindingMode = 1;
  BindingIndex = 2;
}

// A frame and what it writes besides its blits: the two full-frame copies (restoring the backdrop
// and presenting) and, on the key-binding screen, clearing the whole screen to black.
struct Frame {
  const char* name;
  void (*setUp)();
  void (*draw)();
  int extraFullFrames;
};

const Frame kFrames[] = {
    {"MenuFrame", MainMenu, MenuFrame, 2},
    {"GameFrame", CrowdedGame, RenderGameFrame, 2},
    {"BindingFrame", BindingPrompt, DrawBindingScreen, 3},
};

int64_t FramePixels() { return static_cast<int64_t>(BackBuffer.maxOffset) - BackBuffer.minOffset + 1; }

// Bytes one frame writes, counted by running it once.
int64_t BytesWritten(const Frame& f) {
  BringUpDevice();
  f.setUp();
  const int64_t before = BlitPixelCount;
  f.draw();
  return 2 * (BlitPixelCount - before + f.extraFullFrames * FramePixels());
}

void BM_Frame(benchmark::State& state, const Frame& f) {
  const int64_t bytes = BytesWritten(f);
  for (auto _ : state) {
    f.draw();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["bytes_written"] = static_cast<double>(bytes);
}

// The same number of bytes copied with memcpy, a frame's worth at a time between two frame-sized
// buffers, as a frame's copies and blits land in the one frame-sized BackBuffer.
void BM_MemcpyOfFrame(benchmark::State& state, const Frame& f) {
  const int64_t bytes = BytesWritten(f);
  const size_t frameBytes = static_cast<size_t>(FramePixels()) * sizeof(uint16_t);
  std::vector<unsigned char> from(frameBytes, 0x5A);
  std::vector<unsigned char> to(frameBytes);
  for (auto _ : state) {
    for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(frameBytes)) {
      std::memcpy(to.data(), from.data(), std::min(frameBytes, static_cast<size_t>(left)));
      benchmark::DoNotOptimize(to.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["bytes_written"] = static_cast<double>(bytes);
}

// Prints the usual table, then each frame's time over its memcpy's time (CPU time, which other
// programs on the machine disturb less than wall time).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      cpuTimes_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-14s %12s %12s %12s %8s\n", "frame", "bytes", "frame ns", "memcpy ns", "ratio");
    for (const Frame& f : kFrames) {
      const auto frame = cpuTimes_.find(std::string("BM_Frame/") + f.name);
      const auto copy = cpuTimes_.find(std::string("BM_MemcpyOfFrame/") + f.name);
      if (frame == cpuTimes_.end() || copy == cpuTimes_.end()) continue;
      std::printf("%-14s %12lld %12.0f %12.0f %8.2f\n", f.name, static_cast<long long>(BytesWritten(f)),
                  frame->second, copy->second, frame->second / copy->second);
    }
  }

 private:
  std::map<std::string, double> cpuTimes_;
};

}  // namespace

BENCHMARK_CAPTURE(BM_Frame, MenuFrame, kFrames[0]);
BENCHMARK_CAPTURE(BM_MemcpyOfFrame, MenuFrame, kFrames[0]);
BENCHMARK_CAPTURE(BM_Frame, GameFrame, kFrames[1]);
BENCHMARK_CAPTURE(BM_MemcpyOfFrame, GameFrame, kFrames[1]);
BENCHMARK_CAPTURE(BM_Frame, BindingFrame, kFrames[2]);
BENCHMARK_CAPTURE(BM_MemcpyOfFrame, BindingFrame, kFrames[2]);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
