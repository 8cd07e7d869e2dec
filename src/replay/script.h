// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Replay scripts: one event a line, parsed before the run so a malformed line stops it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "settings_files.h"

struct ScriptEvent {
  enum Kind { Seed, Settings, Tick, Wait, Key, Down, Up, Tap, Press, Drag, Release, Deactivate, Command, State, Shot, Game };
  Kind kind;
  int64_t a;
  int64_t b;
  std::string text;
  int line;
};

// The settings files a `settings` line gives, in its order, and the digits each holds.
using ScriptSettingsFile = SettingsFileFormat;
inline constexpr const auto& kScriptSettingsFiles = kSettingsFiles;

// A script is refused when it is larger than this (read in a bounded buffer: never the whole of an
// endless file) ...
constexpr size_t kScriptLargestSize = 16 * 1024 * 1024;
// ... or when its ticks (kFramePeriodMs each) and waits add up to more game time than this: 24 hours,
// 17,280,000 ticks.
constexpr int64_t kScriptLongestGameTimeMs = 24LL * 60 * 60 * 1000;

// Parses the script text. A `settings` line (text: the six digit groups, one space apart) may
// stand only before every other event but `seed`; a `game` line (text: the rest of the line, a
// kept game as game.dat holds it, which the game itself reads strictly at start-up) only once,
// after them and before every other event. On a malformed line returns false and fills
// *errorLine and *error, which quotes at most the line's first 80 characters. The line at which
// the game time passes kScriptLongestGameTimeMs is such a line.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, int* errorLine, std::string* error);
