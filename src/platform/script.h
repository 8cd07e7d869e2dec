// Replay scripts: one event a line, parsed before the run so a malformed line stops it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { Seed, Settings, Tick, Wait, Key, Down, Up, Tap, Press, Drag, Release, Deactivate, Command, State, Shot, Game };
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

// A script is refused when it is larger than this (read in a bounded buffer: never the whole of an
// endless file) ...
constexpr size_t kScriptLargestSize = 16 * 1024 * 1024;
// ... or when its ticks (5 ms each) and waits add up to more game time than this: 24 hours,
// 17,280,000 ticks.
constexpr int64_t kScriptTickMs = 5;
constexpr int64_t kScriptLongestGameTimeMs = 24LL * 60 * 60 * 1000;

// Parses the script text. A `settings` line (text: the six digit groups, one space apart) may
// stand only before every other event but `seed`; a `game` line (text: the rest of the line, a
// kept game as game.dat holds it, which the game itself reads strictly at start-up) only once,
// after them and before every other event. On a malformed line returns false and fills
// *errorLine and *error, which quotes at most the line's first 80 characters. The line at which
// the game time passes kScriptLongestGameTimeMs is such a line.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, int* errorLine, std::string* error);
