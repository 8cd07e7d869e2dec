// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The device's command line and its start: profile, back end, data folder, recording.
#include "host/options.h"

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "device/backend.h"
#include "device/device.h"
#include "backends/headless/headless_backend.h"
#include "replay/replay.h"
#include "device/profile.h"
#include "replay/recorder.h"
#include "backends/sdl/about_box.h"
#include "backends/sdl/sdl_backend.h"
#include "host/signals.h"
#include "backends/web/web_backend.h"

#ifndef OXTAVEL_VERSION
#define OXTAVEL_VERSION "dev"
#endif

DeviceOptions Options;

// The back end chosen by StartDevice; it lives until StopDevice.
static std::unique_ptr<Backend> ActiveBackend;

static void PrintHelp() {
  std::printf(
      "Usage: oxtavel [OPTION]...\n"
      "PocketOxtavel, a strategy board game for two sides on a 9 x 9 board.\n\n"
      "  --device PROFILE   emulated handheld: %s (default 240x320)\n"
      "  --scale N          window scale factor 1-8 (default: the last chosen, else the largest that fits)\n"
      "  --fullscreen       start in full screen (F11 or Alt+Enter toggles)\n"
      "  --data-dir DIR     keep the settings files in DIR\n"
      "  --seed N           seed of the random generator (default: the start-up clock)\n"
      "  --headless         no window: run the replay script given with --script\n"
      "  --script FILE      replay script to run headless\n"
      "  --record FILE      record the session as a replay script\n"
      "  --timedemo         replay the script as fast as possible and print frames per second\n"
      "  --help             show this help and exit\n"
      "  --version          show the version and exit\n",
      ProfileNames());
}

// The exit code after printing `what` on stdout: 0, or 1 (with one line on stderr) when it could
// not be written (a full disk, a closed pipe).
static int Printed(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "oxtavel: cannot write %s: %s\n", what, std::strerror(errno ? errno : EIO));
  return 1;
}

// Reads a whole number in [lo, hi]; false for anything else.
static bool ParseInt(const char* text, long long lo, long long hi, long long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int ParseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    auto value = [&](const char** out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "oxtavel: %s needs a value (see --help)\n", arg);
        return false;
      }
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long long n = 0;
    for (const char* applied : {"--device", "--scale", "--fullscreen", "--data-dir", "--seed", "--record"})
      if (!std::strcmp(arg, applied) && Options.named.find(applied) == std::string::npos)
        Options.named += (Options.named.empty() ? "" : ", ") + std::string(applied);
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      PrintHelp();
      return Printed("the help");
    } else if (!std::strcmp(arg, "--version")) {
      std::printf("oxtavel %s\n", OXTAVEL_VERSION);
      return Printed("the version");
    } else if (!std::strcmp(arg, "--device")) {
      if (!value(&v)) return 2;
      if (!FindProfile(v)) {
        std::fprintf(stderr, "oxtavel: unknown device profile '%s' (one of %s)\n", v, ProfileNames());
        return 2;
      }
      Options.device = v;
    } else if (!std::strcmp(arg, "--scale")) {
      if (!value(&v)) return 2;
      if (!ParseInt(v, 1, 8, &n)) {
        std::fprintf(stderr, "oxtavel: --scale wants a whole number from 1 to 8, not '%s'\n", v);
        return 2;
      }
      Options.scale = static_cast<int>(n);
    } else if (!std::strcmp(arg, "--fullscreen")) {
      Options.fullscreen = true;
    } else if (!std::strcmp(arg, "--data-dir")) {
      if (!value(&v)) return 2;
      if (!*v) {
        std::fprintf(stderr, "oxtavel: --data-dir wants a folder\n");
        return 2;
      }
      Options.dataDir = v;
    } else if (!std::strcmp(arg, "--seed")) {
      if (!value(&v)) return 2;
      if (!ParseInt(v, 0, 0xFFFFFFFFLL, &n)) {
        std::fprintf(stderr, "oxtavel: --seed wants a whole number from 0 to 4294967295, not '%s'\n", v);
        return 2;
      }
      Options.hasSeed = true;
      Options.seed = static_cast<uint32_t>(n);
    } else if (!std::strcmp(arg, "--headless")) {
      Options.headless = true;
    } else if (!std::strcmp(arg, "--script") || !std::strcmp(arg, "--record")) {
      if (!value(&v)) return 2;
      if (!*v) {
        std::fprintf(stderr, "oxtavel: %s wants a file\n", arg);
        return 2;
      }
      (arg[2] == 's' ? Options.script : Options.record) = v;
    } else if (!std::strcmp(arg, kAboutBoxOption)) {
      // The game's own About box process (see about_box.h), not for players.
      return RunAboutBoxProcess(i + 1 < argc ? argv[i + 1] : nullptr);
    } else if (!std::strcmp(arg, "--timedemo")) {
      Options.timedemo = true;
    } else {
      std::fprintf(stderr, "oxtavel: unknown option '%s' (see --help)\n", arg);
      return 2;
    }
  }
  if (!Options.script.empty() && !Options.headless) Options.headless = true;
  if (Options.headless && Options.script.empty()) {
    std::fprintf(stderr, "oxtavel: --headless needs --script FILE\n");
    return 2;
  }
  if (Options.timedemo && Options.script.empty()) {
    std::fprintf(stderr, "oxtavel: --timedemo needs --script FILE\n");
    return 2;
  }
  return -1;
}

// A replay keeps its settings in a folder of its own unless --data-dir names one, so it never
// reads or writes the player's files. Made by StartDevice, removed by StopDevice.
static std::string PrivateDataDir;

static bool MakePrivateDataFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/oxtavel-replay-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "oxtavel: cannot make a folder for the replay's settings in %s: %s\n",
                 tmp && *tmp ? tmp : "/tmp", std::strerror(errno));
    return false;
  }
  PrivateDataDir = pattern;
  return true;
}

static void RemovePrivateDataFolder() {
  if (PrivateDataDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(PrivateDataDir, ec);
  PrivateDataDir.clear();
}

// The replay driver of a headless run, which the headless back end asks for work.
static std::unique_ptr<ReplayDriver> Replay;

// The headless device: its clock and frames, driven by the script, and a data folder that is not
// the player's unless --data-dir says so. Returns -1 to go on, or an exit code.
static int StartReplay(ReplayScript script) {
  // A headless run is heard by nobody: keep the sound card out of it unless a test asks for a driver.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // --seed wins over a seed in the script.
  if (script.hasSeed && !Options.hasSeed) {
    Options.hasSeed = true;
    Options.seed = script.seed;
  }
  if (Options.dataDir.empty()) {
    if (!MakePrivateDataFolder()) return 1;
    SetDataDirectory(PrivateDataDir);
  }
  // A recording's settings are where its replay starts from.
  if (!script.settings.empty() && !WriteScriptSettings(script.settings, ModuleDirectory())) {
    RemovePrivateDataFolder();
    return 1;
  }
  // So is its kept game; without a `game` line the data folder's own game.dat, if any, is taken up.
  if (!script.game.empty() && !WriteScriptGame(script.game, ModuleDirectory())) {
    RemovePrivateDataFolder();
    return 1;
  }
  auto headless = std::make_unique<HeadlessBackend>();
  Replay = std::make_unique<ReplayDriver>(std::move(script), *headless, Options.timedemo);
  headless->SetWorkSource([] { return Replay->Next(); });
  ActiveBackend = std::move(headless);
  return -1;
}

int StartDevice() {
#ifndef __EMSCRIPTEN__
  InstallQuitSignals();  // a page has no signals
#endif
  SelectProfile(FindProfile(Options.device.c_str()));
  if (!Options.dataDir.empty()) SetDataDirectory(Options.dataDir);
  ReplayScript script;
  if (Options.headless && !LoadReplayScript(Options.script, &script)) return 2;
  if (!Options.record.empty()) {
    std::string why;
    if (!OpenRecording(Options.record, &why)) {
      std::fprintf(stderr, "oxtavel: cannot write the recording %s: %s\n", Options.record.c_str(), why.c_str());
      return 2;
    }
  }
  if (Options.headless) {
    int rc = StartReplay(std::move(script));
    if (rc >= 0) return rc;
  } else {
#ifdef __EMSCRIPTEN__
    ActiveBackend = MakeWebBackend();
#else
    ActiveBackend = MakeSdlBackend(Options.scale, Options.fullscreen);
#endif
    if (!ActiveBackend) return 1;
    // The running game keeps its own folder, window and profile: what this start asked for is lost.
    if (ActiveBackend->OtherInstanceRunning() && !Options.named.empty())
      std::fprintf(stderr, "oxtavel: not applied, the running game keeps its own: %s\n", Options.named.c_str());
  }
  SetBackend(ActiveBackend.get());
  return -1;
}

int StopDevice() {
  bool written = StopRecording();
  if (Replay) written &= Replay->Finish();
  SetBackend(nullptr);
  ActiveBackend.reset();
  Replay.reset();
  RemovePrivateDataFolder();
#ifdef __EMSCRIPTEN__
  WebGameEnded();
#endif
  return written ? 0 : 1;
}

#ifndef __EMSCRIPTEN__
// A signal's name as the shell knows it.
static const char* SignalName(int sig) {
  switch (sig) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

void ExitDevice(int code) {
  // A replay that a signal ended did not run to its end: it saved like the window's close, and
  // says it was stopped and ends as the shell expects of a process that a signal stopped. The
  // windowed game ends as after its close button.
  const int signal = Options.headless ? QuitSignalNumber() : 0;
  bool written = StopRecording();
  if (Replay) written &= Replay->Finish(signal != 0);
  RemovePrivateDataFolder();
  if (code == 0 && !written) code = 1;
  if (signal) {
    std::fprintf(stderr, "oxtavel: interrupted by %s before the script's end; the settings were saved\n",
                 SignalName(signal));
    code = 128 + signal;
  }
  // The settings are saved by now. Tearing down the window, the renderer and SDL's threads one by
  // one costs tens of milliseconds that the player waits for; the system frees all of it at once.
  std::fflush(nullptr);
  std::_Exit(code);
}
#endif

uint32_t SeedForRun() {
  const uint32_t seed = Options.hasSeed ? Options.seed : GetTickCount();
  RecordSeed(seed);
  return seed;
}
