// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The window's preferences file: two lines, "fullscreen 0|1" and "scale 0-8".
#include "host/window_prefs.h"

#include <cstdio>
#include <cstdlib>

#include "device/device.h"
#include "host/files.h"

// A file larger than this is not ours.
static constexpr size_t kMaxFileSize = 256;
static constexpr int kMaxScale = 8;

std::string WindowPrefsPath() {
  // No folder to keep settings in: nothing is read or saved.
  const std::string dir = ModuleDirectory();
  return dir.empty() ? std::string() : dir + "/window.dat";
}

std::string FormatWindowPrefs(const WindowPrefs& prefs) {
  return "fullscreen " + std::to_string(prefs.fullscreen ? 1 : 0) + "\nscale " + std::to_string(prefs.scale) + "\n";
}

// A whole number from lo to hi written with digits only.
static bool ParseSmall(const std::string& text, int lo, int hi, int* out) {
  if (text.empty() || text.size() > 2) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  int v = std::atoi(text.c_str());
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

WindowPrefs ParseWindowPrefs(const std::string& text) {
  WindowPrefs prefs;
  bool seenScale = false;
  bool seenFullscreen = false;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    size_t space = line.find(' ');
    if (space == std::string::npos) return {};
    std::string name = line.substr(0, space);
    std::string value = line.substr(space + 1);
    int v = 0;
    if (name == "scale" && !seenScale && ParseSmall(value, 0, kMaxScale, &v)) {
      prefs.scale = v;
      seenScale = true;
    } else if (name == "fullscreen" && !seenFullscreen && ParseSmall(value, 0, 1, &v)) {
      prefs.fullscreen = v == 1;
      seenFullscreen = true;
    } else {
      return {};  // damaged: trust none of it
    }
  }
  // A file cut short may have lost its last line: only a whole file counts.
  if (!seenScale || !seenFullscreen || text.back() != '\n') return {};
  return prefs;
}

WindowPrefs LoadWindowPrefs(const std::string& path, bool* leaveAlone) {
  if (leaveAlone) *leaveAlone = false;
  if (path.empty()) return {};
  // Read like the settings files: a regular file only (a FIFO never holds the start up), and one
  // that is there but cannot be read is said and never written over.
  std::string text, why;
  switch (ReadSmallFile(path, kMaxFileSize + 1, &text, &why)) {
    case FileFound::Missing:
      return {};
    case FileFound::Unusable:
      std::fprintf(stderr, "oxtavel: %s not read (%s); it will not be written over\n", path.c_str(), why.c_str());
      if (leaveAlone) *leaveAlone = true;
      return {};
    case FileFound::Read:
      break;
  }
  if (text.empty() || text.size() > kMaxFileSize) return {};
  return ParseWindowPrefs(text);
}

bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs) {
  if (path.empty()) return false;
  // Written like the settings files: the folder made as for them, a link to a file written
  // through, a dangling link, a read-only file or anything but a regular file left alone.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  std::string why;
  if (MakeFolders(folder, &why) && ReplaceFileContents(path, FormatWindowPrefs(prefs), &why)) return true;
  std::fprintf(stderr, "oxtavel: %s not saved: %s\n", path.c_str(), why.c_str());
  return false;
}
