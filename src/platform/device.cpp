// Device core (placeholder).
#include "platform/device.h"
#include "platform/backend.h"

// Holds the pointer to the current back end, which SetBackend replaces without owning it, and the
// random state that RuntimeSeed sets and RuntimeRand advances.
static Backend* current = nullptr;
Backend* CurrentBackend() { return current; }
void SetBackend(Backend* b) { current = b; }
static uint32_t randState = 1;
void RuntimeSeed(uint32_t seed) { randState = seed; }
int RuntimeRand() {
  // Unsigned arithmetic wraps modulo 2^32. From state 1 the new state is 2745024, and its upper
  // half gives 41.
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7FFF);
}
uint32_t GetTickCount() { return 1000; }
void Sleep(uint32_t) {}
std::string ModuleDirectory() { return "."; }
std::string AssetDirectory() { return "."; }
void PostQuitMessage(int) {}
bool PostMessage(HWND, UINT, WPARAM, LPARAM) { return true; }
