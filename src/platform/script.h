// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Replay scripts: one event a line, parsed before the run so a malformed line stops it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { Seed, Settings, Tick, Wait, Key, Down, Up, Tap, Press, Drag, Release, Deactivate, Command, State, Shot };
  Kind kind;
  int64_t a;
  int64_t b;
  std::string text;
  int line;
};

// The settings files a `settings` line gives, in its order, and the digits each holds.
struct ScriptSettingsFile {
  const char* name;
  size_t digits;
};
constexpr ScriptSettingsFile kScriptSettingsFiles[6] = {{"record.dat", 5}, {"sound.dat", 5}, {"career.dat", 8},
                                                        {"keys.dat", 6},   {"keys2.dat", 6}, {"keys3.dat", 6}};

// Parses the script text. A `settings` line (text: the six digit groups, one space apart) may
// stand only before every other event but `seed`. On a malformed line returns false and fills
// *errorLine and *error, which quotes at most the line's first 80 characters.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, int* errorLine, std::string* error);
