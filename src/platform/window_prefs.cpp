// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The window's preferences file: two lines, "fullscreen 0|1" and "scale 0-8".
#include "platform/window_prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/device.h"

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
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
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

WindowPrefs LoadWindowPrefs(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  char buf[kMaxFileSize + 1];
  size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  if (n == 0 || n > kMaxFileSize) return {};
  return ParseWindowPrefs(std::string(buf, n));
}

static bool Fail(const std::string& path, const char* what) {
  std::fprintf(stderr, "oxtavel: cannot save %s: %s\n", path.c_str(), what);
  return false;
}

bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs) {
  if (path.empty()) return false;
  // A symbolic link stays a link: the file it points to is the one replaced.
  std::error_code ec;
  std::filesystem::path target = path;
  for (int hops = 0; std::filesystem::is_symlink(target, ec); ++hops) {
    if (hops == 16) return Fail(path, std::strerror(ELOOP));
    std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) return Fail(path, ec.message().c_str());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = target.string() + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return Fail(path, std::strerror(errno));
  const std::string text = FormatWindowPrefs(prefs);
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  int err = ok ? 0 : errno;
  // mkstemp makes the file private; a preferences file is as readable as the player's others.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (ok && fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return Fail(path, std::strerror(err ? err : EIO));
  }
  return true;
}
