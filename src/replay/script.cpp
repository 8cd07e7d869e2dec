// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Replay scripts: one event a line, parsed before the run so a malformed line stops it at once.
#include "replay/script.h"

#include <sstream>

#include "replay/keynames.h"

// Reads a whole decimal number within [lo, hi].
static bool ReadNumber(std::istringstream& in, int64_t lo, int64_t hi, int64_t* out) {
  std::string word;
  if (!(in >> word)) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size() || word.size() > 12) return false;
  for (; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  int64_t v = std::stoll(word);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A line as an error message quotes it: at most 80 characters, anything unprintable as '?'.
static std::string Excerpt(const std::string& raw) {
  constexpr size_t kLongest = 80;
  std::string shown = raw.substr(0, kLongest);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return raw.size() > kLongest ? shown + "..." : shown;
}

// Six groups of digits, each as long as its settings file holds.
static bool ReadSettings(std::istringstream& in, std::string* text) {
  for (const ScriptSettingsFile& f : kScriptSettingsFiles) {
    std::string group;
    if (!(in >> group) || group.size() != f.digits) return false;
    for (char c : group)
      if (c < '0' || c > '9') return false;
    if (!text->empty()) *text += ' ';
    *text += group;
  }
  return true;
}

// The rest of the line, without the spaces around it: one kept game's text of printable characters.
static bool ReadGame(std::istringstream& in, std::string* text) {
  constexpr size_t kLongest = 200;
  std::string rest;
  std::getline(in, rest);
  const size_t first = rest.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  *text = rest.substr(first, rest.find_last_not_of(" \t\r") + 1 - first);
  if (text->size() > kLongest) return false;
  for (char c : *text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

static bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, int* errorLine, std::string* error) {
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  // Only `seed` lines may stand before the settings: they are the run's starting point.
  bool started = false;
  // Events other than the head's (seed, settings, game) have begun; the game line was read.
  bool playing = false;
  bool hasGame = false;
  // The game time the lines so far run for, in milliseconds.
  int64_t gameTime = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.resize(hash);
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word)) continue;
    ScriptEvent e{ScriptEvent::State, 0, 0, "", lineNo};
    bool ok = true;
    std::string why = "cannot read";
    if (word == "seed") {
      e.kind = ScriptEvent::Seed;
      ok = ReadNumber(in, 0, 0xFFFFFFFFLL, &e.a);
    } else if (word == "settings") {
      e.kind = ScriptEvent::Settings;
      ok = ReadSettings(in, &e.text);
      if (ok && started) {
        ok = false;
        why = "settings must come before every event but seed, and only once:";
      }
    } else if (word == "game") {
      e.kind = ScriptEvent::Game;
      ok = ReadGame(in, &e.text);
      if (ok && (playing || hasGame)) {
        ok = false;
        why = "game must come after seed and settings, before every other event, and only once:";
      }
      hasGame = true;
    } else if (word == "tick") {
      e.kind = ScriptEvent::Tick;
      e.a = 1;
      std::string n;
      if (in >> n) {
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
      ok = ok && e.a >= 0;
    } else if (word == "tap" || word == "press" || word == "drag" || word == "release") {
      e.kind = word == "tap"     ? ScriptEvent::Tap
               : word == "press" ? ScriptEvent::Press
               : word == "drag"  ? ScriptEvent::Drag
                                 : ScriptEvent::Release;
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
    if (ok && (e.kind == ScriptEvent::Tick || e.kind == ScriptEvent::Wait)) {
      gameTime += e.kind == ScriptEvent::Tick ? e.a * static_cast<int64_t>(kFramePeriodMs) : e.a;
      if (gameTime > kScriptLongestGameTimeMs) {
        ok = false;
        why = "the script would run longer than 24 hours of game time here:";
      }
    }
    if (!ok || !AtEnd(in)) {
      *errorLine = lineNo;
      *error = why + " \"" + Excerpt(raw) + "\"";
      return false;
    }
    if (e.kind != ScriptEvent::Seed) started = true;
    if (e.kind != ScriptEvent::Seed && e.kind != ScriptEvent::Settings && e.kind != ScriptEvent::Game) playing = true;
    events->push_back(e);
  }
  return true;
}

