// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The device's command line: which back end, which profile, which data folder, which script.
#pragma once

#include <cstdint>
#include <string>

struct DeviceOptions {
  std::string device = "240x320";
  int scale = 0;  // 0: the largest integer factor that fits the desktop
  bool fullscreen = false;
  std::string dataDir;
  bool hasSeed = false;
  uint32_t seed = 0;
  bool headless = false;
  std::string script;
  std::string record;
  bool timedemo = false;
  // The options given that a start handing over to a running game cannot apply, as "--a, --b".
  std::string named;
};

extern DeviceOptions Options;

// Parses the command line into Options. Returns -1 to go on, or an exit code (0 after --help or
// --version, 1 when they could not be written, 2 after a bad option, with one line on stderr).
int ParseCommandLine(int argc, char** argv);
// Sets up the device from Options: profile, back end, data folder. Returns -1 to go on, or an exit code.
int StartDevice();
// Ends the run: finishes the recording and the replay, closes the back end, removes a replay's
// own settings folder. Returns 0, or 1 when an output asked for (the recording, a replay's state
// lines, frames or figure) could not be written; each failure was said on stderr.
int StopDevice();
// Ends the process at once after a run: finishes the recording and the replay's outputs, removes
// the replay's private folder and exits with `code` (1 when an output failed and `code` is 0;
// 128 + the signal's number, said on stderr, when a quit signal ended a headless run), leaving the
// window and the sound device for the system to free.
[[noreturn]] void ExitDevice(int code);
// The seed of this run: --seed, the script's, or else the tick count now; the recording keeps it.
uint32_t SeedForRun();
// The game's state as one line of JSON, for the replay script's `state` command.
using StateReporter = std::string (*)();
void SetStateReporter(StateReporter reporter);
StateReporter CurrentStateReporter();
// The settings as the six files would hold them now (a recording's `settings` line).
using SettingsReporter = std::string (*)();
void SetSettingsReporter(SettingsReporter reporter);
SettingsReporter CurrentSettingsReporter();
