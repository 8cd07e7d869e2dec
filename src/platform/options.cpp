// The device's command line and its start: profile, back end, data folder, recording.
#include "platform/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/backend.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/profile.h"
#include "platform/recorder.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/signals.h"

#ifndef OXTAVEL_VERSION
// Turns the command line into a running device. ParseCommandLine fills the shared Options,
// StartDevice builds the back end from them and registers it, SeedForRun settles the seed and
// opens the recording, and StopDevice undoes the start. They must run in that order, since
// StartDevice may add a seed found in the script. ParseCommandLine and StartDevice return -1 to go
// on; another value is a result to stop with. The version here applies only when the build defines
// none.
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
      "  --scale N          window scale factor 1-8 (default: the largest that fits)\n"
      "  --fullscreen       start in full screen (Alt+Enter toggles)\n"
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

// Reads a whole number in [lo, hi]; false for anything else.
static bool ParseInt(const char* text, long long lo, long long hi, long long* out) {
  // An empty text must be refused here: strtoll would return 0 for it with `end` on the
  // terminator, which looks like a valid number.
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtoll reports overflow only through errno and does not clear it on success, so an older
  // error would otherwise refuse a good number.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // `*end` catches trailing characters: "12x" stops at the x and is refused. *out is left
  // unchanged on failure.
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Returns 0 after --help or --version, 2 for a mistake and -1 when the program should go on.
// Options read before a mistake stay set.
int ParseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not read it as an option. It
    // is taken whatever it looks like: in `--script --headless` the file name is "--headless".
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
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      PrintHelp();
      return 0;
    } else if (!std::strcmp(arg, "--version")) {
      std::printf("oxtavel %s\n", OXTAVEL_VERSION);
      return 0;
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
      // The upper limit is the largest uint32_t, so the cast below loses nothing.
      if (!ParseInt(v, 0, 0xFFFFFFFFLL, &n)) {
        std::fprintf(stderr, "oxtavel: --seed wants a whole number from 0 to 4294967295, not '%s'\n", v);
        return 2;
      }
      Options.hasSeed = true;
      Options.seed = static_cast<uint32_t>(n);
    } else if (!std::strcmp(arg, "--headless")) {
      Options.headless = true;
    } else if (!std::strcmp(arg, "--script")) {
      if (!value(&v)) return 2;
      Options.script = v;
    } else if (!std::strcmp(arg, "--record")) {
      if (!value(&v)) return 2;
      Options.record = v;
    } else if (!std::strcmp(arg, "--timedemo")) {
      Options.timedemo = true;
    } else {
      std::fprintf(stderr, "oxtavel: unknown option '%s' (see --help)\n", arg);
      return 2;
    }
  }
  // Checked after the loop so that the order of the options does not matter; a script alone is
  // enough to run without a window.
  if (!Options.script.empty() && !Options.headless) Options.headless = true;
  if (Options.timedemo && Options.script.empty()) {
    std::fprintf(stderr, "oxtavel: --timedemo needs --script FILE\n");
    return 2;
  }
  return -1;
}

// Returns -1 once the back end is registered, otherwise 2 for a headless run and 1 for a window.
// Call it after ParseCommandLine.
int StartDevice() {
  InstallQuitSignals();
  SelectProfile(FindProfile(Options.device.c_str()));
  if (!Options.dataDir.empty()) SetDataDirectory(Options.dataDir);
  if (Options.headless) {
    // A headless run is heard by nobody: keep the sound card out of it unless a test asks for a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // --seed wins over a seed in the script.
    bool scriptSeeded = false;
    // Both stay as set here unless the script opens with a seed.
    uint32_t scriptSeed = 0;
    ActiveBackend = MakeHeadlessBackend(Options.script, Options.timedemo, &scriptSeeded, &scriptSeed);
    // Stored in Options so that SeedForRun finds it there like one from the command line.
    if (scriptSeeded && !Options.hasSeed) {
      Options.hasSeed = true;
      Options.seed = scriptSeed;
    }
  } else {
    ActiveBackend = MakeSdlBackend(Options.scale, Options.fullscreen);
  }
  if (!ActiveBackend) return Options.headless ? 2 : 1;
  // Only the plain pointer is registered; ActiveBackend keeps the ownership.
  SetBackend(ActiveBackend.get());
  return -1;
}

void StopDevice() {
  // Writes out the ticks still pending and closes the file; does nothing when no recording is
  // open.
  StopRecording();
  // Cleared before the back end is destroyed, so CurrentBackend never returns a dangling pointer.
  SetBackend(nullptr);
  ActiveBackend.reset();
}

// Only returns the seed; it does not call RuntimeSeed. Call it once per run, because
// StartRecording empties the file each time. The seed is written at the head of the recording, so
// a replay can start from the same one. If the file cannot be opened, that is reported and the run
// goes on unrecorded.
uint32_t SeedForRun() {
  const uint32_t seed = Options.hasSeed ? Options.seed : GetTickCount();
  if (!Options.record.empty() && !StartRecording(Options.record, seed))
    std::fprintf(stderr, "oxtavel: cannot write the recording %s\n", Options.record.c_str());
  return seed;
}
