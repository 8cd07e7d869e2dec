// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The window's own preferences kept between runs: full screen or not, and the scale the player chose.
#pragma once

#include <string>

struct WindowPrefs {
  int scale = 0;  // 0: none chosen, the largest that fits
  bool fullscreen = false;
  bool operator==(const WindowPrefs&) const = default;
};

// The file beside the settings files that holds them; empty when there is no folder for them.
std::string WindowPrefsPath();
// The text of the file, and back. A damaged or unknown text gives the defaults.
std::string FormatWindowPrefs(const WindowPrefs& prefs);
WindowPrefs ParseWindowPrefs(const std::string& text);
// Reads the file; a missing or damaged one gives the defaults.
WindowPrefs LoadWindowPrefs(const std::string& path);
// Replaces the file atomically (a symbolic link is written through). False, with one line on
// stderr, when it could not be written.
bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs);
