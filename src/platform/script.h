// Replay scripts: one event a line, parsed before the run so a malformed line stops it at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { Seed, Tick, Wait, Key, Down, Up, Tap, Press, Drag, Release, Deactivate, Command, State, Shot };
  Kind kind;
  int64_t a;
  int64_t b;
  std::string text;
  int line;
};

// Parses the script text. On a malformed line returns false and fills *errorLine and *error.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, int* errorLine, std::string* error);
// Writes a frame (upright RGB565) as a PNG file; false on failure.
bool SaveFramePng(const std::string& path, const uint16_t* pixels, int width, int height);
