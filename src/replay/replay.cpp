// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The replay driver: plays a script into the device. Its input goes in as messages, its ticks and
// waits move the headless clock, `state` prints the game's state, `shot` saves the frame shown.
#include "replay/replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "backends/sdl/png.h"
#include "device/device.h"
#include "device/hooks.h"
#include "device/profile.h"
#include "host/files.h"
#include "replay/recorder.h"

namespace {

// The whole file, up to kScriptLargestSize bytes; a FIFO is read (a script may come through a
// pipe), a folder refused. A larger script is refused at the line where it passes the limit, and
// no more of it is read than one byte past it: an endless file costs no memory.
bool ReadScriptFile(const std::string& path, std::string* text, int* line, std::string* why) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    *why = "it is a folder";
    return false;
  }
  char buffer[65536];
  size_t n;
  while (text->size() <= kScriptLargestSize &&
         (n = std::fread(buffer, 1, std::min(sizeof buffer, kScriptLargestSize + 1 - text->size()), file)) > 0)
    text->append(buffer, n);
  const bool failed = std::ferror(file);
  const int error = errno;
  std::fclose(file);
  if (failed) {
    *why = std::strerror(error);
    return false;
  }
  if (text->size() > kScriptLargestSize) {
    *line = 1 + static_cast<int>(std::count(text->begin(), text->end() - 1, '\n'));
    *why = "the script is larger than 16 MB";
    text->clear();
    text->shrink_to_fit();
    return false;
  }
  return true;
}

// A PNG file starts with these bytes: the only files a `shot` line may replace.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Where a `shot` line writes: its folder with links and ".." resolved, then its own name. False
// with *why when that lies outside every one of `folders` (themselves resolved), or the folder
// cannot be found, or what is there may not be replaced.
bool ShotTarget(const std::string& shot, const std::vector<std::string>& folders, std::string* target, std::string* why) {
  const size_t slash = shot.rfind('/');
  const std::string name = slash == std::string::npos ? shot : shot.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "." : shot.substr(0, slash ? slash : 1);
  if (name.empty() || name == "." || name == "..") {
    *why = "it names a folder, not a file";
    return false;
  }
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) {
    *why = "its folder " + folder + " cannot be found: " + std::strerror(errno);
    return false;
  }
  const std::string resolved = real;
  std::free(real);
  bool inside = false;
  for (const std::string& f : folders)
    inside = inside || f == "/" || resolved == f || resolved.compare(0, f.size() + 1, f + "/") == 0;
  if (!inside) {
    *why = "it lies outside the current folder and the script's folder";
    return false;
  }
  *target = (resolved == "/" ? "" : resolved) + "/" + name;
  return MayWriteNewFile(*target, kPngSignature, "a PNG", why);
}

// The folders `shot` lines may write into: the current one and the script's, resolved.
std::vector<std::string> ShotFolders(const std::string& scriptPath) {
  std::vector<std::string> folders;
  const size_t slash = scriptPath.rfind('/');
  const std::string scriptFolder = slash == std::string::npos ? "." : scriptPath.substr(0, slash ? slash : 1);
  for (const std::string& f : {std::string("."), scriptFolder}) {
    if (char* real = realpath(f.c_str(), nullptr)) {
      folders.push_back(real);
      std::free(real);
    }
  }
  return folders;
}

}  // namespace

bool LoadReplayScript(const std::string& path, ReplayScript* script) {
  std::string text, why;
  int line = 0;
  if (!ReadScriptFile(path, &text, &line, &why)) {
    if (line > 0)
      std::fprintf(stderr, "oxtavel: %s:%d: %s\n", path.c_str(), line, why.c_str());
    else
      std::fprintf(stderr, "oxtavel: cannot read the script %s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  if (!ParseScript(text, &script->events, &line, &why)) {
    std::fprintf(stderr, "oxtavel: %s:%d: %s\n", path.c_str(), line, why.c_str());
    return false;
  }
  // A script is a file people share: the frames it saves stay where the player runs it.
  script->shotFolders = ShotFolders(path);
  for (const ScriptEvent& e : script->events) {
    std::string target;
    if (e.kind == ScriptEvent::Shot && !ShotTarget(e.text, script->shotFolders, &target, &why)) {
      std::fprintf(stderr, "oxtavel: %s:%d: cannot save a frame to %s: %s\n", path.c_str(), e.line, e.text.c_str(),
                   why.c_str());
      return false;
    }
  }
  for (const ScriptEvent& e : script->events) {
    if (e.kind == ScriptEvent::Seed) {
      script->hasSeed = true;
      script->seed = static_cast<uint32_t>(e.a);
    } else if (e.kind == ScriptEvent::Settings) {
      script->settings = e.text;
    } else if (e.kind == ScriptEvent::Game) {
      script->game = e.text;
    } else {
      break;
    }
  }
  return true;
}

// What a data folder's settings file may hold for a replay to write it through a link or another
// name: nothing, or a line of digits no longer than a line read takes.
static bool IsSettingsText(const std::string& text, size_t lineSize) {
  const std::string line = !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
  if (line.size() > lineSize || (line.empty() && !text.empty())) return false;
  return line.find_first_not_of("0123456789") == std::string::npos;
}

bool WriteScriptSettings(const std::string& settings, const std::string& folder) {
  std::istringstream groups(settings);
  std::string why;
  if (!MakeFolders(folder, &why)) {
    std::fprintf(stderr, "oxtavel: cannot make the folder %s: %s\n", folder.c_str(), why.c_str());
    return false;
  }
  for (const ScriptSettingsFile& f : kScriptSettingsFiles) {
    std::string digits;
    groups >> digits;
    const std::string path = folder + "/" + f.name;
    const size_t lineSize = f.lineSize;
    if (!ReplaceFileContents(path, digits, &why, [lineSize](const std::string& now) { return IsSettingsText(now, lineSize); })) {
      std::fprintf(stderr, "oxtavel: cannot write the replay's settings into %s: %s\n", path.c_str(), why.c_str());
      return false;
    }
  }
  return true;
}

bool WriteScriptGame(const std::string& game, const std::string& folder) {
  std::string why;
  const std::string path = folder + "/game.dat";
  // Through a link or another name only over a game of ours (of any version) or nothing.
  const auto ours = [](const std::string& now) { return now.empty() || now.rfind("oxtavel-game-", 0) == 0; };
  if (MakeFolders(folder, &why) && ReplaceFileContents(path, game + "\n", &why, ours)) return true;
  std::fprintf(stderr, "oxtavel: cannot write the replay's game into %s: %s\n", path.c_str(), why.c_str());
  return false;
}

ReplayDriver::ReplayDriver(ReplayScript script, HeadlessBackend& device, bool timedemo)
    : events_(std::move(script.events)), shotFolders_(std::move(script.shotFolders)), device_(device), timedemo_(timedemo), start_(std::chrono::steady_clock::now()) {
  // The head (seed, settings and game) was taken before the start.
  while (next_ < events_.size() && (events_[next_].kind == ScriptEvent::Seed ||
                                    events_[next_].kind == ScriptEvent::Settings ||
                                    events_[next_].kind == ScriptEvent::Game))
    ++next_;
}

bool ReplayDriver::Next() {
  while (next_ < events_.size() && !failed_) {
    const ScriptEvent& e = events_[next_];
    switch (e.kind) {
      case ScriptEvent::Tick:
        if (ticksLeft_ == 0) ticksLeft_ = e.a;
        if (ticksLeft_ == 0) break;  // `tick 0`
        device_.Advance(kFramePeriodMs);
        if (--ticksLeft_ == 0) ++next_;
        return true;
      case ScriptEvent::Seed:
        RuntimeSeed(static_cast<uint32_t>(e.a));
        break;
      case ScriptEvent::Settings:
      case ScriptEvent::Game:
        break;  // only ever at the head
      case ScriptEvent::Wait:
        device_.Advance(static_cast<uint32_t>(e.a));
        break;
      case ScriptEvent::State:
        WriteState();
        break;
      case ScriptEvent::Shot:
        SaveShot(e);
        break;
      default:
        PostInput(e);
        ++next_;
        return false;
    }
    ++next_;
  }
  // The script has run to its end (or cannot go on): the program ends as after the quit message.
  PostQuitMessage(0);
  return false;
}

bool ReplayDriver::Finish(bool interrupted) {
  if (timedemo_ && interrupted) {
    // A figure for part of a run would pass for the whole run's.
    std::fprintf(stderr, "oxtavel: the timedemo was interrupted after %llu frames: no figure\n",
                 static_cast<unsigned long long>(device_.FramesShown()));
  } else if (timedemo_ && !failed_) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const auto frames = static_cast<unsigned long long>(device_.FramesShown());
    std::printf("timedemo: %llu frames in %.3f s: %.1f frames per second\n", frames, seconds,
                seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "oxtavel: cannot write the timedemo's figure: %s\n", std::strerror(errno));
      failed_ = true;
    }
  }
  return !failed_;
}

void ReplayDriver::PostInput(const ScriptEvent& e) {
  const WPARAM key = static_cast<WPARAM>(e.a);
  const LPARAM point = MakePointParam(static_cast<int>(e.a), static_cast<int>(e.b));
  switch (e.kind) {
    case ScriptEvent::Key:
      PostInputMessage(WM_KEYDOWN, key, 0);
      PostInputMessage(WM_KEYUP, key, 0);
      break;
    case ScriptEvent::Down: PostInputMessage(WM_KEYDOWN, key, 0); break;
    case ScriptEvent::Up: PostInputMessage(WM_KEYUP, key, 0); break;
    case ScriptEvent::Tap:
      PostInputMessage(WM_LBUTTONDOWN, 0, point);
      PostInputMessage(WM_LBUTTONUP, 0, point);
      break;
    case ScriptEvent::Press: PostInputMessage(WM_LBUTTONDOWN, 0, point); break;
    case ScriptEvent::Drag: PostInputMessage(WM_MOUSEMOVE, 0, point); break;
    case ScriptEvent::Release: PostInputMessage(WM_LBUTTONUP, 0, point); break;
    case ScriptEvent::Deactivate: PostInputMessage(WM_ACTIVATE, WA_INACTIVE, 0); break;
    case ScriptEvent::Command: PostInputMessage(WM_COMMAND, key, 0); break;
    default: break;
  }
}

void ReplayDriver::WriteState() {
  RecordCommand(GetTickCount(), "state");
  StateReporter reporter = CurrentStateReporter();
  if (!reporter) return;
  const std::string line = reporter() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "oxtavel: cannot write the state lines: %s\n", std::strerror(errno));
    failed_ = true;
  }
}

void ReplayDriver::SaveShot(const ScriptEvent& e) {
  RecordCommand(GetTickCount(), "shot " + e.text);
  int width = 0, height = 0;
  const uint16_t* pixels = ShownFrame(&width, &height);
  std::string png, why = "no frame has been shown";
  if (pixels) EncodePng(pixels, width, height, &png, &why);
  // Looked at again: the folder or the file may have changed since the start.
  std::string target;
  if (!png.empty() && ShotTarget(e.text, shotFolders_, &target, &why) &&
      WriteNewFile(target, png, kPngSignature, "a PNG", &why))
    return;
  std::fprintf(stderr, "oxtavel: line %d: cannot save the frame to %s: %s\n", e.line, e.text.c_str(), why.c_str());
  failed_ = true;
}
