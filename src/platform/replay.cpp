// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The replay driver: plays a script into the device. Its input goes in as messages, its ticks and
// waits move the headless clock, `state` prints the game's state, `shot` saves the frame shown.
#include "platform/replay.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#define IMG_GetError SDL_GetError  // as SDL_image has it; the browser build goes without
#endif
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/device.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/options.h"
#include "platform/recorder.h"

namespace {

// The whole file; a FIFO is read to its end (a script may come through a pipe), a folder refused.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* why) {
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
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
  const bool failed = std::ferror(file);
  const int error = errno;
  std::fclose(file);
  if (failed) *why = std::strerror(error);
  return !failed;
}

// Encodes an upright RGB565 frame as a PNG in memory.
bool EncodePng(const uint16_t* pixels, int width, int height, std::string* png) {
#ifdef __EMSCRIPTEN__
  // The browser build has no PNG writer: its frames are read off the page.
  (void)pixels, (void)width, (void)height, (void)png;
  return false;
#else
  if (!pixels || width <= 0 || height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      uint16_t p = pixels[y * width + x];
      // Widen each field by repeating its top bits, so white stays white.
      row[3 * x] = static_cast<uint8_t>(((p >> 11) & 31) << 3 | ((p >> 13) & 7));
      row[3 * x + 1] = static_cast<uint8_t>(((p >> 5) & 63) << 2 | ((p >> 9) & 3));
      row[3 * x + 2] = static_cast<uint8_t>((p & 31) << 3 | ((p >> 2) & 7));
    }
  }
  // A stream that appends to the string: the file is written by hand, so every failure is seen.
  SDL_RWops* out = SDL_AllocRW();
  if (!out) {
    SDL_FreeSurface(s);
    return false;
  }
  out->type = SDL_RWOPS_UNKNOWN;
  out->hidden.unknown.data1 = png;
  out->size = [](SDL_RWops*) -> Sint64 { return -1; };
  out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  out->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  const bool encoded = IMG_SavePNG_RW(s, out, 1) == 0 && !png->empty();
  SDL_FreeSurface(s);
  return encoded;
#endif
}

// Writes the bytes to the file; false with *why (a missing folder, no permission, a full disk).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* why) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *why = std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) *why = std::strerror(error ? error : EIO);
  return written;
}

}  // namespace

bool LoadReplayScript(const std::string& path, ReplayScript* script) {
  std::string text, why;
  if (!ReadScriptFile(path, &text, &why)) {
    std::fprintf(stderr, "oxtavel: cannot read the script %s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  int line = 0;
  if (!ParseScript(text, &script->events, &line, &why)) {
    std::fprintf(stderr, "oxtavel: %s:%d: %s\n", path.c_str(), line, why.c_str());
    return false;
  }
  for (const ScriptEvent& e : script->events) {
    if (e.kind == ScriptEvent::Seed) {
      script->hasSeed = true;
      script->seed = static_cast<uint32_t>(e.a);
    } else if (e.kind == ScriptEvent::Settings) {
      script->settings = e.text;
    } else {
      break;
    }
  }
  return true;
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
    if (!ReplaceFileContents(path, digits, &why)) {
      std::fprintf(stderr, "oxtavel: cannot write the replay's settings into %s: %s\n", path.c_str(), why.c_str());
      return false;
    }
  }
  return true;
}

ReplayDriver::ReplayDriver(ReplayScript script, HeadlessBackend& device, bool timedemo)
    : events_(std::move(script.events)), device_(device), timedemo_(timedemo), start_(std::chrono::steady_clock::now()) {
  // The head (seed and settings) was taken before the start.
  while (next_ < events_.size() &&
         (events_[next_].kind == ScriptEvent::Seed || events_[next_].kind == ScriptEvent::Settings))
    ++next_;
}

bool ReplayDriver::Next() {
  while (next_ < events_.size() && !failed_) {
    const ScriptEvent& e = events_[next_];
    switch (e.kind) {
      case ScriptEvent::Tick:
        if (ticksLeft_ == 0) ticksLeft_ = e.a;
        if (ticksLeft_ == 0) break;  // `tick 0`
        device_.Advance(5);
        if (--ticksLeft_ == 0) ++next_;
        return true;
      case ScriptEvent::Seed:
        RuntimeSeed(static_cast<uint32_t>(e.a));
        break;
      case ScriptEvent::Settings:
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

bool ReplayDriver::Finish() {
  if (timedemo_ && !failed_) {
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
  if (pixels && !EncodePng(pixels, width, height, &png)) why = std::string("cannot encode it: ") + IMG_GetError();
  if (!png.empty() && WriteWholeFile(e.text, png, &why)) return;
  std::fprintf(stderr, "oxtavel: line %d: cannot save the frame to %s: %s\n", e.line, e.text.c_str(), why.c_str());
  failed_ = true;
}
