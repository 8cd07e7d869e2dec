// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Records the session as a replay script (--record FILE): its head (seed, settings), then every
// input message, tick and sleep where the device delivers it.
#include "replay/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/hooks.h"
#include "host/options.h"
#include "replay/keynames.h"

// The script being written, or null.
static FILE* Out = nullptr;
// Its path, for the message when a write fails.
static std::string OutPath;
// Whether the seed and settings lines are written.
static bool HeadWritten = false;
// The seed of this run.
static uint32_t Seed = 0;
// The kept game this run took up at start-up, or empty.
static std::string KeptGameLine;
// Set once a write has failed: the recording stops there and the run ends non-zero.
static bool Failed = false;
// The clock the script has reached so far (a replay starts at 1000 ms).
static uint32_t ScriptClock = 1000;
// Timer messages not yet written (written as one `tick N` line).
static uint32_t PendingTicks = 0;

// A write failed (a full disk, a failing device): say so once; the run ends non-zero.
static void Fail(int error) {
  if (!Failed)
    std::fprintf(stderr, "oxtavel: cannot write the recording %s: %s\n", OutPath.c_str(), std::strerror(error));
  Failed = true;
}

// Hands what was written so far to the file, so that a session that ends badly keeps it. After a
// failed write nothing more is recorded.
static void Flush() {
  if (!Out || (std::fflush(Out) == 0 && !std::ferror(Out))) return;
  Fail(errno ? errno : EIO);
  std::fclose(Out);
  Out = nullptr;
}

bool OpenRecording(const std::string& path, std::string* why) {
  // The player named the file: one that is there is replaced (through a link too), but a new one
  // is never made where a dangling link points, which may be anywhere.
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
      *why = "it is a link to a file that does not exist";
      return false;
    }
  }
  Out = fd < 0 ? nullptr : fdopen(fd, "w");
  if (!Out) {
    *why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  OutPath = path;
  HeadWritten = false;
  KeptGameLine.clear();
  Failed = false;
  ScriptClock = 1000;
  PendingTicks = 0;
  return true;
}

void RecordSeed(uint32_t seed) { Seed = seed; }

void RecordKeptGame(const std::string& text) { KeptGameLine = text; }

void BeginRecording() {
  if (!Out || HeadWritten) return;
  HeadWritten = true;
  std::fprintf(Out, "# PocketOxtavel replay: play it back with oxtavel --headless --script FILE\nseed %u\n", Seed);
  if (SettingsReporter settings = CurrentSettingsReporter()) std::fprintf(Out, "settings %s\n", settings().c_str());
  // The replay starts from the same kept game.
  if (!KeptGameLine.empty()) std::fprintf(Out, "game %s\n", KeptGameLine.c_str());
  Flush();
}

static void FlushTicks() {
  if (!Out || PendingTicks == 0) return;
  if (PendingTicks == 1)
    std::fprintf(Out, "tick\n");
  else
    std::fprintf(Out, "tick %u\n", PendingTicks);
  PendingTicks = 0;
}

// Writes a wait so the replay's clock reaches `clock` (less what the next ticks add).
static void CatchUp(uint32_t clock) {
  if (clock > ScriptClock) {
    FlushTicks();
    std::fprintf(Out, "wait %u\n", clock - ScriptClock);
    ScriptClock = clock;
  }
}

bool StopRecording() {
  // A run that never reached its message loop (another instance took over, no display) leaves
  // the file empty rather than with a head that no game started from.
  if (Out) {
    FlushTicks();
    Flush();
  }
  if (Out) {
    // Handed to the disk like every file the game writes (a pipe or a terminal has nothing to sync).
    struct stat st;
    if (!Failed && fstat(fileno(Out), &st) == 0 && S_ISREG(st.st_mode) && fsync(fileno(Out)) != 0 &&
        errno != EINVAL && errno != EROFS)
      Fail(errno);
    if (std::fclose(Out) != 0) Fail(errno ? errno : EIO);
    Out = nullptr;
  }
  return !Failed;
}

void RecordTick(uint32_t clock) {
  if (!Out) return;
  BeginRecording();
  // A replayed tick advances the clock by one frame period before its frame; the live clock keeps
  // ticks at least that far apart, so a wait covers the rest exactly.
  if (clock >= ScriptClock + kFramePeriodMs) CatchUp(clock - kFramePeriodMs);
  ++PendingTicks;
  ScriptClock += kFramePeriodMs;
}

void RecordSleep(uint32_t ms) {
  if (Out) ScriptClock += ms;
}

void RecordCommand(uint32_t clock, const std::string& line) {
  if (!Out) return;
  BeginRecording();
  CatchUp(clock);
  FlushTicks();
  std::fprintf(Out, "%s\n", line.c_str());
  Flush();
}

void RecordMessage(uint32_t clock, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Out) return;
  BeginRecording();
  CatchUp(clock);
  FlushTicks();
  int x = LowWord(static_cast<uintptr_t>(lParam));
  int y = HighWord(static_cast<uintptr_t>(lParam));
  switch (message) {
    case WM_KEYDOWN:
      std::fprintf(Out, "down %s\n", KeyNameFromCode(static_cast<int>(wParam)).c_str());
      break;
    case WM_KEYUP:
      std::fprintf(Out, "up %s\n", KeyNameFromCode(static_cast<int>(wParam)).c_str());
      break;
    case WM_LBUTTONDOWN:
      std::fprintf(Out, "press %d %d\n", x, y);
      break;
    case WM_MOUSEMOVE:
      std::fprintf(Out, "drag %d %d\n", x, y);
      break;
    case WM_LBUTTONUP:
      std::fprintf(Out, "release %d %d\n", x, y);
      break;
    case WM_ACTIVATE:
      if (LowWord(wParam) == 0) std::fprintf(Out, "deactivate\n");
      break;
    case WM_COMMAND:
      std::fprintf(Out, "command %d\n", LowWord(wParam));
      break;
    default:
      break;
  }
  Flush();
}

uint32_t SeedForRun() {
  const uint32_t seed = Options.hasSeed ? Options.seed : GetTickCount();
  RecordSeed(seed);
  return seed;
}
