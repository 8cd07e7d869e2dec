// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The command line read into Options; main() acts on it.
#include "host/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/profile.h"

#ifndef OXTAVEL_VERSION
// A build that defines OXTAVEL_VERSION itself must give it as a quoted string, since --version
// prints it with %s.
#define OXTAVEL_VERSION "dev"
#endif

DeviceOptions Options;

// The options a player gives, in the order --help, the man page and the README list them (a test
// holds the three equal). "%s" in a summary stands for the device profiles' names.
static const CommandLineOption kCommandLineOptions[] = {
    {"--device", "PROFILE", "emulated handheld: %s (default 240x320)", true},
    {"--scale", "N",
     "window scale factor 1-8 (default: the last chosen, else the largest that fits, at most 4)", true},
    {"--fullscreen", "", "start in full screen (F11 or Alt+Enter toggles)", true},
    {"--data-dir", "DIR", "keep the settings files in DIR", true},
    {"--seed", "N", "seed of the random generator (default: the start-up clock)", true},
    {"--link", "LINK", "open a game with a friend from its link; after your move the next link is printed and copied", true},
    {"--headless", "", "no window: run the replay script given with --script", false},
    {"--script", "FILE", "replay script to run headless", false},
    {"--record", "FILE", "record the session as a replay script", true},
    {"--timedemo", "", "replay the script as fast as possible and print frames per second", false},
    {"--help", "", "show this help and exit", false},
    {"--version", "", "show the version and exit", false},
};

// The span views the static table, so it stays valid for the whole run and takes its length from
// the array.
std::span<const CommandLineOption> CommandLineOptions() { return kCommandLineOptions; }

// The help's option column is this wide: "--device PROFILE" and the room after it.
constexpr int kHelpColumn = 19;

static void PrintHelp() {
  std::printf(
      "Usage: oxtavel [OPTION]...\n"
      "PocketOxtavel, a strategy board game for two sides on a 9 x 9 board.\n\n");
  for (const CommandLineOption& option : kCommandLineOptions) {
    // The space goes in only before a value's name, so "--fullscreen" gets no trailing blank.
    std::string named = std::string(option.name) + (*option.value ? " " : "") + option.value;
    std::string summary = option.summary;
    const size_t profiles = summary.find("%s");
    if (profiles != std::string::npos) summary.replace(profiles, 2, ProfileNames());
    // The summary is passed as an argument, not as the format, so a percent sign left in it prints
    // as it stands. "--device PROFILE" is 16 characters, padded to 19; a longer name would not be
    // cut but would push its summary to the right.
    std::printf("  %-*s%s\n", kHelpColumn, named.c_str(), summary.c_str());
  }
}

// The exit code after printing `what` on stdout: 0, or 1 (with one line on stderr) when it could
// not be written (a full disk, a closed pipe).
static int Printed(const char* what) {
  // printf may only fill a buffer, so a full disk can first show at the flush; ferror also catches
  // a write that failed earlier. If errno holds nothing by then, EIO stands in for the reason.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "oxtavel: cannot write %s: %s\n", what, std::strerror(errno ? errno : EIO));
  return 1;
}

// Reads a whole number in [lo, hi]; false for anything else.
static bool ParseInt(const char* text, long long lo, long long hi, long long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtoll reports overflow only through errno and never clears it, so an old error would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // *end must be the terminator: "8x" stops at the x and is refused. *out is written only on
  // success.
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Arguments are taken from left to right and the first one that ends the run decides: "--scale 9
// --help" returns 2 without showing the help. An option given twice keeps its last value.
std::optional<int> ParseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Moves the loop's own i, so the value is not read as an option afterwards. Whatever comes
    // next is taken, even if it starts with dashes: "--link --seed" makes "--seed" the link.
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
    // Lists each start option once: "--scale 2 --seed 7 --scale 3" gives "--scale, --seed". The
    // substring search works as the duplicate check because no start option's name contains
    // another's.
    for (const CommandLineOption& option : kCommandLineOptions)
      if (option.atStart && !std::strcmp(arg, option.name) && Options.named.find(arg) == std::string::npos)
        Options.named += (Options.named.empty() ? "" : ", ") + std::string(arg);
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
      // The range is checked in 64 bits, so the cast to uint32_t below cannot lose anything.
      if (!ParseInt(v, 0, 0xFFFFFFFFLL, &n)) {
        std::fprintf(stderr, "oxtavel: --seed wants a whole number from 0 to 4294967295, not '%s'\n", v);
        return 2;
      }
      // Zero is a valid seed, so a flag has to tell it from no seed given.
      Options.hasSeed = true;
      Options.seed = static_cast<uint32_t>(n);
    } else if (!std::strcmp(arg, "--link")) {
      if (!value(&v)) return 2;
      Options.link = v;
    } else if (!std::strcmp(arg, "--headless")) {
      Options.headless = true;
    } else if (!std::strcmp(arg, "--script") || !std::strcmp(arg, "--record")) {
      // Both options share this branch. arg still points at the option after value() has moved i,
      // so its third character, 's' or 'r', picks the field.
      if (!value(&v)) return 2;
      // An empty name would look the same as an option not given to the checks after the loop.
      if (!*v) {
        std::fprintf(stderr, "oxtavel: %s wants a file\n", arg);
        return 2;
      }
      (arg[2] == 's' ? Options.script : Options.record) = v;
    } else if (!std::strcmp(arg, kAboutBoxOption)) {
      // The game's own About box process (see about_box.h), not for players: nothing after it counts.
      Options.aboutBox = true;
      if (i + 1 < argc) Options.aboutBoxArgument = argv[i + 1];
      // Leaves before the script checks below, which do not apply to this process.
      return std::nullopt;
    } else if (!std::strcmp(arg, "--timedemo")) {
      Options.timedemo = true;
    } else {
      std::fprintf(stderr, "oxtavel: unknown option '%s' (see --help)\n", arg);
      return 2;
    }
  }
  // A script alone implies headless. This must come before the next check, which then refuses only
  // --headless without a script.
  if (!Options.script.empty() && !Options.headless) Options.headless = true;
  if (Options.headless && Options.script.empty()) {
    std::fprintf(stderr, "oxtavel: --headless needs --script FILE\n");
    return 2;
  }
  if (Options.timedemo && Options.script.empty()) {
    std::fprintf(stderr, "oxtavel: --timedemo needs --script FILE\n");
    return 2;
  }
  // No value means carry on; a 0 here would end the program as --help does.
  return std::nullopt;
}
