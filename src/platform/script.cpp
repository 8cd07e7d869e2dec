// Replay scripts: one event a line, parsed before the run so a malformed line stops it at once.
#include "platform/script.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sstream>

#include "platform/keynames.h"

// Reads a whole decimal number within [lo, hi].
static bool ReadNumber(std::istringstream& in, int64_t lo, int64_t hi, int64_t* out) {
  std::string word;
  if (!(in >> word)) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  // A lone minus sign has no digits and is refused; the 12-character cap keeps std::stoll below
  // from overflowing and throwing.
  if (i == word.size() || word.size() > 12) return false;
  for (; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  int64_t v = std::stoll(word);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

static bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

// Events are appended as their lines parse, so after a failure *events still holds those from the
// lines before the bad one.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, int* errorLine, std::string* error) {
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    size_t hash = raw.find('#');
    // The cut comes before any word is read, so a '#' starts a comment even inside a word: "tick
    // 5#x" is tick 5.
    if (hash != std::string::npos) raw.resize(hash);
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word)) continue;
    ScriptEvent e{ScriptEvent::State, 0, 0, "", lineNo};
    bool ok = true;
    if (word == "seed") {
      e.kind = ScriptEvent::Seed;
      ok = ReadNumber(in, 0, 0xFFFFFFFFLL, &e.a);
    } else if (word == "tick") {
      e.kind = ScriptEvent::Tick;
      e.a = 1;
      std::string n;
      if (in >> n) {
        // The optional count has already been taken from the line, so it is parsed from a stream
        // of its own; "tick x" fails instead of counting as 1.
        std::istringstream again(n);
        ok = ReadNumber(again, 0, 100000000, &e.a);
      }
    } else if (word == "wait") {
      e.kind = ScriptEvent::Wait;
      ok = ReadNumber(in, 0, 100000000, &e.a);
    } else if (word == "key" || word == "down" || word == "up") {
      e.kind = word == "key" ? ScriptEvent::Key : word == "down" ? ScriptEvent::Down : ScriptEvent::Up;
      std::string name;
      ok = static_cast<bool>(in >> name);
      e.a = ok ? KeyCodeFromName(name) : -1;
      // A negative code marks an unknown key name, which makes the line malformed.
      ok = ok && e.a >= 0;
    } else if (word == "tap" || word == "press" || word == "drag" || word == "release") {
      e.kind = word == "tap"     ? ScriptEvent::Tap
               : word == "press" ? ScriptEvent::Press
               : word == "drag"  ? ScriptEvent::Drag
                                 : ScriptEvent::Release;
      // The && fixes the reading order: "tap 120 45" gives a = 120 and b = 45.
      ok = ReadNumber(in, 0, 0xFFFF, &e.a) && ReadNumber(in, 0, 0xFFFF, &e.b);
    } else if (word == "deactivate") {
      e.kind = ScriptEvent::Deactivate;
    } else if (word == "command") {
      e.kind = ScriptEvent::Command;
      ok = ReadNumber(in, 0, 0xFFFF, &e.a);
    } else if (word == "state") {
      e.kind = ScriptEvent::State;
    } else if (word == "shot") {
      e.kind = ScriptEvent::Shot;
      ok = static_cast<bool>(in >> e.text);
    } else {
      ok = false;
    }
    // Leftover words also spoil a line, so "wait 10 20" is refused, as is a shot path with a space
    // in it.
    if (!ok || !AtEnd(in)) {
      *errorLine = lineNo;
      *error = "cannot read \"" + raw + "\"";
      return false;
    }
    events->push_back(e);
  }
  return true;
}

// Expects width * height RGB565 pixels with no gap between rows.
bool SaveFramePng(const std::string& path, const uint16_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  for (int y = 0; y < height; ++y) {
    // SDL may pad rows, so each one starts at a multiple of pitch, not of 3 * width.
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      uint16_t p = pixels[y * width + x];
      // Widen each field by repeating its top bits, so white stays white.
      uint8_t r = static_cast<uint8_t>(((p >> 11) & 31) << 3 | ((p >> 13) & 7));
      // Green has six bits, so only its top two are repeated: 32 becomes 128 | 2 = 130.
      uint8_t g = static_cast<uint8_t>(((p >> 5) & 63) << 2 | ((p >> 9) & 3));
      uint8_t b = static_cast<uint8_t>((p & 31) << 3 | ((p >> 2) & 7));
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
  }
  int rc = IMG_SavePNG(s, path.c_str());
  // Freed before the result is checked, so a failed save does not leak the surface.
  SDL_FreeSurface(s);
  return rc == 0;
}
