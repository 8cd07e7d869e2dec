// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The device core: the message queue, the window timer, the accelerators, the clock, chance and paths.
#include "device/device.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "device/backend.h"
#include "device/hooks.h"
#include "device/profile.h"

struct DeviceWindow {
  WNDPROC proc;
  bool alive;
};

// The back end in use; null in unit tests.
static Backend* CurrentBackendPtr = nullptr;
// The program's only window.
static DeviceWindow TheWindow = {nullptr, false};
// Posted and input messages, oldest first.
static std::deque<MSG> Queue;
// Set by PostQuitMessage: GetMessage answers WM_QUIT once the queue is empty.
static bool QuitPosted = false;
static int QuitCode = 0;
// The window timer.
static bool TimerActive = false;
static UINT TimerId = 0;
static UINT TimerPeriod = kFramePeriodMs;
// At most one WM_TIMER waits to be delivered.
static bool TimerPending = false;
// Frame pacing. The handheld's window timer was a low-priority message: the system made it only
// when nothing else waited, never queued two, and was free to deliver it late. The game leans on
// the clock, not on the count of ticks, for everything that moves by itself (the cursor's blink,
// the computer's answer, the music), so a picture that stands still may be redrawn less often
// without any frame looking different. The rule:
//  - after kStillFramesBeforeSlow frames in a row that changed nothing on the screen, with no
//    message taken from the queue in between, the timer runs at kStillPeriodMs;
//  - any message (input, activation, the game's own posts), any frame that changes the picture,
//    and any state the game reports busy brings the window's own period back at once. Busy is
//    the state that coming frames act on by tick rather than by clock: a lifted piece, a pending
//    step or action, the computer to move, a tap waiting to be judged or converted into a key, a
//    level the settings frame has yet to wrap.
// A key pressed during a still spell therefore runs its frame at once, and the blink changes at
// most kStillPeriodMs late. Headless runs deliver the ticks their script names, whatever the period.
constexpr UINT kStillPeriodMs = 80;
constexpr int kStillFramesBeforeSlow = 2;
// Frames in a row that changed nothing, since the last message or changed frame.
static int StillFrames = 0;
// The timer's schedule on a real clock (see RealTimeWork): when the last tick was due.
static uint32_t LastTickDue = 0;
// The longest a wait lasts with no timer running before the device looks again.
constexpr uint32_t kIdleWaitMs = 1000;
// The game's "frames are busy" answer; null (never busy) until the game installs it.
static FramesBusyQuery FramesBusy = nullptr;
// Whether Ctrl is held, for the accelerator table.
static bool ControlHeld = false;
// The clock when no back end is set (unit tests): moves only through Sleep.
static uint32_t FakeClock = 1000;
// The runtime generator's state.
static uint32_t RandState = 1;
// --data-dir, or empty.
static std::string DataDirOverride;
// The `state` reporter installed by the shell.
static StateReporter Reporter = nullptr;
// The settings reporter installed by the shell, for the recording's head.
static SettingsReporter Settings = nullptr;
// The recording that hears the input, or null.
static const InputRecorder* Recorder = nullptr;
// Whether the desktop asked the program to end, or null.
static QuitRequestQuery QuitRequested = nullptr;

Backend* CurrentBackend() { return CurrentBackendPtr; }
void SetBackend(Backend* backend) { CurrentBackendPtr = backend; }
void SetStateReporter(StateReporter reporter) { Reporter = reporter; }
StateReporter CurrentStateReporter() { return Reporter; }
void SetSettingsReporter(SettingsReporter reporter) { Settings = reporter; }
SettingsReporter CurrentSettingsReporter() { return Settings; }
void SetInputRecorder(const InputRecorder* recorder) { Recorder = recorder; }
void SetQuitRequestQuery(QuitRequestQuery query) { QuitRequested = query; }

// --- window ---

HWND FindInstanceWindow(const char*, const char*) {
  Backend* b = CurrentBackendPtr;
  if (b && b->OtherInstanceRunning()) return reinterpret_cast<HWND>(1);
  return nullptr;
}

void BringToFront(HWND) {
  if (CurrentBackendPtr) CurrentBackendPtr->BringOtherInstanceToFront();
}

HWND CreateDeviceWindow(const char*, const char* title, WNDPROC proc) {
  Backend* b = CurrentBackendPtr;
  int width = 0, height = 0;
  ShownSize(CurrentProfile(), &width, &height);
  if (b && !b->OpenWindow(title, width, height)) return nullptr;
  TheWindow.proc = proc;
  TheWindow.alive = true;
  proc(&TheWindow, WM_CREATE, 0, 0);
  return &TheWindow;
}

void ShowDeviceWindow(HWND) {}

void UpdateDeviceWindow(HWND window) { SendMessage(window, WM_PAINT, 0, 0); }

void DestroyDeviceWindow(HWND window) {
  if (!window || !window->alive) return;
  TimerActive = false;
  SendMessage(window, WM_DESTROY, 0, 0);
  window->alive = false;
}

void PaintCentredText(HWND, const char* text) {
  if (CurrentBackendPtr) CurrentBackendPtr->PaintText(text);
}

int RunAboutBox(HWND) { return CurrentBackendPtr ? CurrentBackendPtr->AboutBox() : 1; }

// --- messages ---

// The message that waits already, if any: the queue first, then WM_QUIT, then the timer's.
static Peeked TakeWaitingMessage(MSG* msg) {
  // A hang-up, interrupt or terminate signal ends the program like the window's close button;
  // the handler only noted it, the window procedure saves on this thread.
  if (QuitRequested && QuitRequested() && TheWindow.alive) PostMessage(&TheWindow, WM_DESKTOPQUIT, 0, 0);
  if (!Queue.empty()) {
    *msg = Queue.front();
    Queue.pop_front();
    StillFrames = 0;
    return Peeked::kMessage;
  }
  if (QuitPosted) {
    *msg = {&TheWindow, WM_QUIT, static_cast<WPARAM>(QuitCode), 0};
    return Peeked::kQuit;
  }
  // As on the handheld, the timer's message is made only when nothing else waits.
  if (TimerPending && TimerActive) {
    TimerPending = false;
    if (StillFrames < kStillFramesBeforeSlow) ++StillFrames;
    if (Recorder) Recorder->tick(GetTickCount());
    *msg = {&TheWindow, WM_TIMER, TimerId, 0};
    return Peeked::kMessage;
  }
  return Peeked::kNothing;
}

// What one look for work between two messages found.
enum class Work { kNothing, kPosted, kTimer };

// The timer on a real clock. The next tick is due one current period after the last one was due:
// the period may change between two looks (a still picture is ticked less often), and input that
// brings the short period back finds the timer due at once. When it is due, input that already
// waits goes first, even after a frame that ran long. A tick made more than a period late does not
// try to catch up: the period starts again from then. Otherwise *waitMs is how long until the tick.
static Work RealTimeWork(Backend* b, bool timerActive, uint32_t period, uint32_t* waitMs) {
  const uint32_t now = b->RealTime();
  const uint32_t due = LastTickDue + period;
  const int32_t late = static_cast<int32_t>(now - due);
  if (timerActive && late >= 0) {
    if (b->TakeInput(0)) return Work::kPosted;
    LastTickDue = late > static_cast<int32_t>(period) ? now : due;
    b->TickMade();
    return Work::kTimer;
  }
  *waitMs = timerActive ? std::min(kIdleWaitMs, due - now) : kIdleWaitMs;
  return Work::kNothing;
}

// Waits until input is posted or the timer is due (true), without spinning.
static bool WaitForWork(Backend* b, bool timerActive, uint32_t period) {
  if (!b->RunsInRealTime()) return b->WaitForWork(timerActive, period);
  if (!timerActive) b->NoTimerRunning();
  for (;;) {
    uint32_t wait = 0;
    const Work work = RealTimeWork(b, timerActive, period, &wait);
    if (work != Work::kNothing) return work == Work::kTimer;
    if (b->TakeInput(wait)) return false;
  }
}

// WaitForWork without the wait, for the page: with nothing to do, *waitMs is how long until the
// timer or a held-back frame is (input may come sooner).
static Work PollForWork(Backend* b, bool timerActive, uint32_t period, uint32_t* waitMs) {
  *waitMs = 0;
  if (!b->RunsInRealTime()) return b->WaitForWork(timerActive, period) ? Work::kTimer : Work::kPosted;
  if (!timerActive) b->NoTimerRunning();
  const Work work = RealTimeWork(b, timerActive, period, waitMs);
  if (work != Work::kNothing) return work;
  const bool posted = b->TakeInput(0);
  *waitMs = std::max<uint32_t>(b->FrameWait(*waitMs), 1);
  return posted ? Work::kPosted : Work::kNothing;
}

bool GetMessage(MSG* msg) {
  // The loop runs: the game has read its settings, and the recording's head can say what they are.
  if (Recorder) Recorder->begin();
  for (;;) {
    const Peeked got = TakeWaitingMessage(msg);
    if (got != Peeked::kNothing) return got == Peeked::kMessage;
    if (!CurrentBackendPtr) {
      // Nothing can ever arrive without a back end.
      PostQuitMessage(0);
      continue;
    }
    if (WaitForWork(CurrentBackendPtr, TimerActive && TheWindow.alive, CurrentTimerPeriod())) TimerPending = true;
  }
}

Peeked PeekMessage(MSG* msg, uint32_t* waitMs) {
  if (Recorder) Recorder->begin();
  *waitMs = 0;
  Peeked got = TakeWaitingMessage(msg);
  if (got != Peeked::kNothing) return got;
  if (!CurrentBackendPtr) {
    PostQuitMessage(0);
    return TakeWaitingMessage(msg);
  }
  switch (PollForWork(CurrentBackendPtr, TimerActive && TheWindow.alive, CurrentTimerPeriod(), waitMs)) {
    case Work::kNothing:
      return Peeked::kNothing;
    case Work::kTimer:
      TimerPending = true;
      break;
    case Work::kPosted:
      break;
  }
  return TakeWaitingMessage(msg);
}

bool TranslateAccelerator(HWND window, MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
    if (msg->wParam == static_cast<WPARAM>(VK_CONTROL)) ControlHeld = msg->message == WM_KEYDOWN;
  }
  if (msg->message != WM_KEYDOWN || !ControlHeld) return false;
  WPARAM command;
  if (msg->wParam == 'A')
    command = kAboutCommand;
  else if (msg->wParam == 'Q')
    command = kQuitCommand;
  else
    return false;
  SendMessage(window, WM_COMMAND, command, 0);
  return true;
}

LRESULT DispatchMessage(const MSG* msg) { return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam); }

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window || !window->alive || !window->proc) return 0;
  return window->proc(window, message, wParam, lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue.push_back({window ? window : &TheWindow, message, wParam, lParam});
  return true;
}

bool PostInputMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (Recorder) Recorder->message(GetTickCount(), message, wParam, lParam);
  return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  QuitPosted = true;
  QuitCode = exitCode;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyDeviceWindow(window);
  return 0;
}

bool SetTimer(HWND, UINT id, UINT periodMs) {
  TimerActive = true;
  StillFrames = 0;
  TimerId = id;
  TimerPeriod = periodMs ? periodMs : 1;
  return true;
}

// --- frame pacing ---

void SetFramesBusyQuery(FramesBusyQuery query) { FramesBusy = query; }

// The game's answer to "which keys are bound", for the About box; null until the game sets it.
static BoundKeysQuery BoundKeys = nullptr;
void SetBoundKeysQuery(BoundKeysQuery query) { BoundKeys = query; }
BoundKeysQuery CurrentBoundKeysQuery() { return BoundKeys; }

void NoteFramePresented(bool changed) {
  if (changed) StillFrames = 0;
}

bool PictureStill() { return StillFrames >= kStillFramesBeforeSlow && !(FramesBusy && FramesBusy()); }

UINT CurrentTimerPeriod() {
  if (!PictureStill()) return TimerPeriod;
  return std::max(TimerPeriod, kStillPeriodMs);
}

// --- runtime ---

uint32_t GetTickCount() { return CurrentBackendPtr ? CurrentBackendPtr->Ticks() : FakeClock; }

void Sleep(uint32_t ms) {
  // A replay's clock moves by the same amount on its own, so the recording only takes note.
  if (Recorder) Recorder->sleep(ms);
  if (CurrentBackendPtr)
    CurrentBackendPtr->Sleep(ms);
  else
    FakeClock += ms;
}

void RuntimeSeed(uint32_t seed) { RandState = seed; }

int RuntimeRand() {
  RandState = RandState * 214013u + 2531011u;
  return static_cast<int>((RandState >> 16) & 0x7FFF);
}

// The folder of the running executable (found once: it does not move while the game runs).
static const std::string& ExecutableDirectory() {
  static const std::string dir = [] {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string(".");
    path[n] = 0;
    std::string s(path);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash ? slash : 1);
  }();
  return dir;
}

// The installed data folder: found beside the executable's folder as fixed at build time
// (so an installed tree can be moved), or at its absolute place; empty when not installed.
static const std::string& InstalledDataDirectory() {
  static const std::string dir = [] {
    std::error_code ec;
    const std::string& exe = ExecutableDirectory();
    if (std::filesystem::is_directory(exe + "/Sounds", ec) || std::filesystem::is_directory(exe + "/Musics", ec))
      return std::string();
#ifdef OXTAVEL_DATA_FROM_BIN
    std::string relative = exe + "/" + OXTAVEL_DATA_FROM_BIN;
    if (std::filesystem::is_directory(relative + "/Sounds", ec)) return relative;
#endif
#ifdef OXTAVEL_DATA_DIR
    const std::string absolute = OXTAVEL_DATA_DIR;
    if (std::filesystem::is_directory(absolute + "/Sounds", ec)) return absolute;
#endif
    return std::string();
  }();
  return dir;
}

std::string AssetDirectory() {
  const std::string& installed = InstalledDataDirectory();
  return installed.empty() ? ExecutableDirectory() : installed;
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  // A relative path would put the settings wherever the game happens to be started from.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/oxtavel";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/oxtavel";
  return std::string();
}

// An installed game may not write beside its executable: it keeps its settings in the user's
// data folder, which is made when they are first saved.
static const std::string& UserDataDirectory() {
  static const std::string dir = [] {
    std::string found = UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (found.empty())
      std::fprintf(stderr,
                   "oxtavel: neither HOME nor XDG_DATA_HOME names an absolute folder: settings will not be saved\n");
    return found;
  }();
  return dir;
}

std::string ModuleDirectory() {
  if (!DataDirOverride.empty()) return DataDirOverride;
  return InstalledDataDirectory().empty() ? ExecutableDirectory() : UserDataDirectory();
}

void SetDataDirectory(const std::string& dir) { DataDirOverride = dir; }

static void (*UserDataStore)() = nullptr;
static PageSaveHook PageSave = nullptr;

void UserDataWritten() {
  if (UserDataStore) UserDataStore();
}
void SetUserDataStore(void (*store)()) { UserDataStore = store; }
void SetPageSaveHook(PageSaveHook save) { PageSave = save; }
PageSaveHook CurrentPageSaveHook() { return PageSave; }
static BindingCancelHook BindingCancel = nullptr;
void SetBindingCancelHook(BindingCancelHook cancel) { BindingCancel = cancel; }
BindingCancelHook CurrentBindingCancelHook() { return BindingCancel; }

const char* LoadStringResource(int id) {
  switch (id) {
    case kTitleString:
    case kClassNameString:
      return "PocketOxtavel";
    case kLoadingString:
      return "Loading...";
    default:
      return "";
  }
}
