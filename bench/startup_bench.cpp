// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What starting and ending cost: the game from process start to its first presented menu frame
// (headless), from its last frame to the process's end when the player chooses Exit, and loading
// the font, which start-up and every menu page switch do.
//
// The runs use SDL's dummy audio driver unless SDL_AUDIODRIVER says otherwise, so the speaker
// opens, plays the menu music and closes as on a desktop with sound.
//
// The game binary is taken from OXTAVEL_BINARY, else from the first argument left after the
// benchmark's own flags, else the oxtavel beside this program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/STGapiBuffer.h"
#include "device/gx.h"
#include "device/profile.h"
#include "device/resources.h"
#include "screens/font.h"
#include "test_support.h"

extern char** environ;

namespace {

std::string GameBinary;

// Brings the emulated 240 x 320 device up as start-up does, once.
void BringUpDevice() {
  static bool up = false;
  if (!up) SetUpScreen("240x320");
  up = true;
}

void BM_LoadFont(benchmark::State& state) {
  BringUpDevice();
  for (auto _ : state) {
    LoadFont();
    benchmark::DoNotOptimize(FontImage);
  }
  state.counters["glyph_A"] = GlyphWidth['A'];  // 17 when the strip was measured right
}
BENCHMARK(BM_LoadFont)->Unit(benchmark::kMicrosecond);

// One tick (which draws and presents the main menu), then a state line, whose first byte on the
// pipe marks that the frame is out.
constexpr const char* kFirstFrameScript = "tick\nstate\n";
// The main menu with Exit highlighted, its state line marking the last frame, then Exit chosen:
// the settings are saved and the program ends.
constexpr const char* kExitScript = "tick\nkey UP\ntick\nstate\nkey START\n";

// A data folder and a script for the runs.
struct Run {
  std::filesystem::path folder;
  std::string script;
  explicit Run(const char* text) {
    char pattern[] = "/tmp/oxtavel-startup-XXXXXX";
    folder = mkdtemp(pattern) != nullptr ? pattern : "";
    script = (folder / "script.txt").string();
    std::ofstream(script) << text;
  }
  ~Run() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Starts the game headless with its output on a pipe. Returns the seconds to the first byte of
// output (the first menu frame is presented) and, through exitSeconds, to the process's end;
// negative when the game could not be run or failed.
double TimeOneStart(const Run& run, double* exitSeconds) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string folder = run.folder.string();
  const char* argv[] = {GameBinary.c_str(), "--headless", "--data-dir", folder.c_str(), "--script",
                        run.script.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, GameBinary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  char buffer[4096];
  double firstFrame = -1;
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    if (firstFrame < 0) firstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *exitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return firstFrame;
}

void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  const Run run(kFirstFrameScript);
  double exitTotal = 0;
  for (auto _ : state) {
    double exitSeconds = 0;
    const double seconds = TimeOneStart(run, &exitSeconds);
    if (seconds < 0) {
      state.SkipWithError(("could not run " + GameBinary).c_str());
      break;
    }
    state.SetIterationTime(seconds);
    exitTotal += exitSeconds;
  }
  // Shutting down (saving the settings, closing the sound device) comes after the frame.
  state.counters["to_exit_ms"] =
      benchmark::Counter(exitTotal * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// From the last frame (the state line after it) to the process's end, Exit chosen: saving the
// six settings files and shutting the device and the sound down.
void BM_LastFrameToExit(benchmark::State& state) {
  const Run run(kExitScript);
  for (auto _ : state) {
    std::filesystem::remove(run.folder / "sound.dat");
    double exitSeconds = 0;
    const double lastFrame = TimeOneStart(run, &exitSeconds);
    if (lastFrame < 0 || !std::filesystem::exists(run.folder / "sound.dat")) {
      state.SkipWithError(("could not run " + GameBinary + " to its Exit with the settings saved").c_str());
      break;
    }
    state.SetIterationTime(exitSeconds - lastFrame);
  }
}
BENCHMARK(BM_LastFrameToExit)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

std::string DefaultBinary() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("oxtavel") : (self.parent_path() / "oxtavel").string();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* fromEnv = std::getenv("OXTAVEL_BINARY");
  GameBinary = fromEnv != nullptr ? fromEnv : argc > 1 ? argv[1] : DefaultBinary();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
