// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// libFuzzer target: any text as a replay script, and any text as the window's preferences file,
// is read without harm. A script either becomes events whose numbers lie in their ranges, or is
// refused at one line with a short message that shows no control character. The preferences
// always come out in range, and written back they read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/script.h"
#include "host/window_prefs.h"

static void CheckScript(const std::string& text) {
  std::vector<ScriptEvent> events;
  int errorLine = 0;
  std::string error;
  if (!ParseScript(text, &events, &errorLine, &error)) {
    if (errorLine < 1 || error.empty() || error.size() > 200) std::abort();
    for (char c : error)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    return;
  }
  bool started = false;
  // An event other than the head's (seed, settings, game) has been seen.
  bool playing = false;
  for (const ScriptEvent& e : events) {
    if (e.line < 1) std::abort();
    switch (e.kind) {
      case ScriptEvent::Seed:
        if (e.a < 0 || e.a > 0xFFFFFFFFLL) std::abort();
        break;
      case ScriptEvent::Settings:
        // Only at the head of the script, and as six groups of digits.
        if (started || e.text.size() != 5 + 5 + 8 + 6 + 6 + 6 + 5) std::abort();
        break;
      case ScriptEvent::Game:
        // Only at the head, as one run of printable characters with no space at either end.
        if (playing || e.text.empty() || e.text.size() > 200 || e.text.front() == ' ' || e.text.back() == ' ')
          std::abort();
        for (char c : e.text)
          if (c < 0x20 || c > 0x7E) std::abort();
        break;
      case ScriptEvent::Tick:
      case ScriptEvent::Wait:
        if (e.a < 0 || e.a > 100000000) std::abort();
        break;
      case ScriptEvent::Key:
      case ScriptEvent::Down:
      case ScriptEvent::Up:
        if (e.a < 0) std::abort();
        break;
      case ScriptEvent::Tap:
      case ScriptEvent::Press:
      case ScriptEvent::Drag:
      case ScriptEvent::Release:
        if (e.a < 0 || e.a > 0xFFFF || e.b < 0 || e.b > 0xFFFF) std::abort();
        break;
      case ScriptEvent::Command:
        if (e.a < 0 || e.a > 0xFFFF) std::abort();
        break;
      case ScriptEvent::Shot:
        if (e.text.empty()) std::abort();
        break;
      case ScriptEvent::Deactivate:
      case ScriptEvent::State:
        break;
    }
    if (e.kind != ScriptEvent::Seed) started = true;
    if (e.kind != ScriptEvent::Seed && e.kind != ScriptEvent::Settings && e.kind != ScriptEvent::Game) playing = true;
  }
}

static void CheckWindowPrefs(const std::string& text) {
  const WindowPrefs prefs = ParseWindowPrefs(text);
  if (prefs.scale < 0 || prefs.scale > 8) std::abort();
  if (!(ParseWindowPrefs(FormatWindowPrefs(prefs)) == prefs)) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckScript(text);
  CheckWindowPrefs(text);
  return 0;
}
