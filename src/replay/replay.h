// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The replay driver: plays a script into the device. Its input goes in as messages, its ticks and
// waits move the headless clock, `state` prints the game's state, `shot` saves the frame shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "replay/script.h"

struct ReplayScript {
  std::vector<ScriptEvent> events;
  // The seed from the script's head (the last `seed` line before any other event but `settings`).
  bool hasSeed = false;
  uint32_t seed = 0;
  // The `settings` line's six digit groups, one space apart; empty when the script has none.
  std::string settings;
  // The `game` line's kept game; empty when the script has none.
  std::string game;
  // The folders its `shot` lines may write into (the current one and the script's, resolved).
  std::vector<std::string> shotFolders;
};

// Reads and checks a script file. False with one line on stderr when it cannot be read (missing,
// a folder, a read error), is larger than kScriptLargestSize, has a malformed line or one past
// the game time allowed, or has a `shot` line whose file lies outside the current folder and the
// script's (links and ".." resolved), or would replace anything but a PNG.
bool LoadReplayScript(const std::string& path, ReplayScript* script);

// Writes the six settings files of a `settings` line into the folder, so that the game reads
// them at start-up. False with one line on stderr when one cannot be written.
bool WriteScriptSettings(const std::string& settings, const std::string& folder);

// Writes the `game` line's text into the folder as game.dat, so that the game takes it up at
// start-up. False with one line on stderr when it cannot be written.
bool WriteScriptGame(const std::string& game, const std::string& folder);

class ReplayDriver {
 public:
  ReplayDriver(ReplayScript script, HeadlessBackend& device, bool timedemo);
  // The device has nothing to deliver: runs the script up to its next input (posted) or tick
  // (true: the tick is due, the clock moved 5 ms). At the end of the script, or once an output
  // could not be written, posts the quit message instead.
  bool Next();
  // Ends the run; a timedemo prints its figure, or when `interrupted` says on stderr that it has
  // none. False when an output the script asked for (state lines, frames, the figure) could not
  // be written; each failure was said on stderr.
  bool Finish(bool interrupted = false);

 private:
  void PostInput(const ScriptEvent& e);
  void WriteState();
  void SaveShot(const ScriptEvent& e);

  std::vector<ScriptEvent> events_;
  std::vector<std::string> shotFolders_;
  size_t next_ = 0;
  // Ticks left of the current `tick N` line.
  int64_t ticksLeft_ = 0;
  HeadlessBackend& device_;
  bool timedemo_;
  // Set when an output failed: the rest of the script is not run.
  bool failed_ = false;
  std::chrono::steady_clock::time_point start_;
};
