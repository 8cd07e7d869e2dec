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
// Reads the file as the settings files are read; a missing or damaged one gives the defaults. One
// that is there but cannot be read (not a regular file, no permission) is said on stderr and gives
// the defaults, with *leaveAlone set: it is not to be written over.
WindowPrefs LoadWindowPrefs(const std::string& path, bool* leaveAlone = nullptr);
// Replaces the file as the settings files are replaced (files.h: a link is written through, a
// dangling link, a read-only file or anything but a regular file is left alone; the folder is made
// when missing). False, with one line on stderr, when it could not be written.
bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs);
