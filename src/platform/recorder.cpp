// Records the live session as a replay script (--record FILE).
#include "platform/recorder.h"

#include <cstdio>

#include "platform/keynames.h"

// The script being written, or null.
static FILE* Out = nullptr;
// The clock the script has reached so far (a replay starts at 1000 ms).
static uint32_t ScriptClock = 1000;
// Timer messages not yet written (written as one `tick N` line).
static uint32_t PendingTicks = 0;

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

bool StartRecording(const std::string& path, uint32_t seed) {
  Out = std::fopen(path.c_str(), "w");
  if (!Out) return false;
  std::fprintf(Out, "# PocketOxtavel replay: play it back with oxtavel --headless --script FILE\nseed %u\n", seed);
  ScriptClock = 1000;
  PendingTicks = 0;
  return true;
}

void StopRecording() {
  if (!Out) return;
  FlushTicks();
  std::fclose(Out);
  Out = nullptr;
}

void RecordTick(uint32_t clock) {
  if (!Out) return;
  // A replayed tick advances the clock by 5 ms before its frame; the live clock keeps ticks at
  // least 5 ms apart, so a wait covers the rest exactly.
  if (clock >= ScriptClock + 5) CatchUp(clock - 5);
  ++PendingTicks;
  ScriptClock += 5;
}

void RecordSleep(uint32_t ms) {
  if (Out) ScriptClock += ms;
}

void RecordCommand(uint32_t clock, const std::string& line) {
  if (!Out) return;
  CatchUp(clock);
  FlushTicks();
  std::fprintf(Out, "%s\n", line.c_str());
  std::fflush(Out);
}

void RecordMessage(uint32_t clock, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Out) return;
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
  std::fflush(Out);
}
