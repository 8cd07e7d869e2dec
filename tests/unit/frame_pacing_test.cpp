// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The timer of a still picture: when the device slows it, what brings the full rate back, and
// which game states count as frames that change the picture by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "game/state.h"
#include "game/turn.h"
#include "device/backend.h"
#include "device/device.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "screens/menu.h"
#include "shell/frames_busy.h"
#include "shell/shell.h"
#include "storage/custom_keys.h"
#include "test_support.h"

namespace {

// Answers every wait with a due timer and notes the period it was asked to wait for.
class PacingBackend : public QuietBackend {
 public:
  bool WaitForWork(bool, uint32_t period) override {
    periods.push_back(period);
    return true;
  }
  std::vector<uint32_t> periods;
};

// A window's back end on a clock of its own: time passes only in its waits and as a test says,
// and input arrives at the times the test gives.
class ClockBackend : public QuietBackend {
 public:
  bool RunsInRealTime() const override { return true; }
  uint32_t RealTime() override { return now; }
  bool TakeInput(uint32_t maxMs) override {
    if (!inputAt.empty() && inputAt.front() <= now + maxMs) {
      now = std::max(now, inputAt.front());
      inputAt.pop_front();
      PostInputMessage(WM_KEYDOWN, 'K', 0);
      return true;
    }
    now += maxMs;
    return false;
  }
  void TickMade() override { ++ticksMade; }
  uint32_t now = 100000;
  std::deque<uint32_t> inputAt;
  int ticksMade = 0;
};

LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

bool Busy = false;
bool BusyAnswer() { return Busy; }

}  // namespace

TEST(FramePacing, StillFramesSlowTheTimerAndAnythingNewRestoresIt) {
  PacingBackend backend;
  SetBackend(&backend);
  SetFramesBusyQuery(BusyAnswer);
  HWND w = CreateDeviceWindow("c", "t", QuietProc);
  SetTimer(w, 10, 5);
  // Each step: what happens before the next tick is fetched, and the period the wait must use.
  enum Event { StillFrame, ChangedFrame, Message, BusyFrame };
  struct Step {
    Event event;
    uint32_t period;
  } steps[] = {
      {StillFrame, 5},  {StillFrame, 80},                     // two still frames: slow
      {StillFrame, 80}, {ChangedFrame, 5},                    // a changed frame: full rate at once
      {StillFrame, 5},  {StillFrame, 80},
      {Message, 5},                                           // input: full rate at once
      {StillFrame, 5},  {BusyFrame, 5},                       // busy state holds the full rate
      {BusyFrame, 5},   {StillFrame, 80},
  };
  MSG m;
  ASSERT_TRUE(GetMessage(&m));
  ASSERT_EQ(m.message, WM_TIMER);
  for (const Step& s : steps) {
    Busy = s.event == BusyFrame;
    if (s.event == Message) PostInputMessage(WM_KEYDOWN, 'K', 0);
    NoteFramePresented(s.event == ChangedFrame);
    backend.periods.clear();
    do ASSERT_TRUE(GetMessage(&m));
    while (m.message != WM_TIMER);
    ASSERT_EQ(backend.periods.size(), 1u);
    EXPECT_EQ(backend.periods[0], s.period) << "step " << (&s - steps);
  }
  Busy = false;
  SetFramesBusyQuery(nullptr);
  DestroyDeviceWindow(w);
  SetBackend(nullptr);
}

namespace {

// One step of play through the window procedure, as the device delivers it.
struct Step {
  const char* what;
  UINT message;
  WPARAM wParam;
  int32_t x, y;  // stylus messages
  bool busy;     // FramesBusy after the message
};

void Play(const char* scenario, std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    if (s.message == WM_LBUTTONUP || s.message == WM_LBUTTONDOWN)
      MainWindowProc(nullptr, s.message, 0, MakePointParam(s.x, s.y));
    else
      MainWindowProc(nullptr, s.message, s.wParam, 0);
    EXPECT_EQ(FramesBusy(), s.busy) << scenario << ": " << s.what;
  }
}

class FramesBusyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpScreen("240x320");
    for (int16_t* key : CustomKeys) *key = kUnassignedKey;
    KeyPlay = VK_APP1;
    StylusTap = MenuTap{};
    BindingMode = 0;
    DifficultyLevel = 0;
    ActionRequest = HeldUp = HeldDown = HeldLeft = HeldRight = 0;
    SwitchPage(kMainPage, 0);
    MainWindowProc(nullptr, WM_TIMER, 10, 0);
  }
  void TearDown() override {
    SwitchPage(kMainPage, 0);
    BindingMode = 0;
    StylusTap = MenuTap{};
  }
};

constexpr int32_t kOnHelp[2] = {50, 75 + 41 * 2 + 10};  // the main page's "Help" entry
constexpr int32_t kOffEntries[2] = {220, 300};

}  // namespace

// The states the coming ticks act on are busy until the tick that acts; everything else, still.
TEST_F(FramesBusyTest, TapsInTheMenusAreBusyUntilTheirKeyPressIsTaken) {
  EXPECT_FALSE(FramesBusy()) << "a still main page";
  Play("a tap on an entry",
       {{"released", WM_LBUTTONUP, 0, kOnHelp[0], kOnHelp[1], true},
        {"the menu frame takes it", WM_TIMER, 10, 0, 0, true},
        {"the next message activates the entry", WM_TIMER, 10, 0, 0, false}});
  EXPECT_EQ(MenuPage, kHelpPage);
  SwitchPage(kMainPage, 0);
  Play("a tap beside the entries",
       {{"released", WM_LBUTTONUP, 0, kOffEntries[0], kOffEntries[1], true},
        {"the menu frame leaves it", WM_TIMER, 10, 0, 0, true},
        {"the next message makes it the A key", WM_TIMER, 10, 0, 0, false}});
  EXPECT_EQ(MenuPage, kPlayPage);
  SwitchPage(kHelpPage, 4);
  Play("a release on the help page",
       {{"goes back at once; the next menu frame still has to note it", WM_LBUTTONUP, 0, 10, 10, true},
        {"noted", WM_TIMER, 10, 0, 0, false}});
  EXPECT_EQ(MenuPage, kMainPage);
}

TEST_F(FramesBusyTest, TheBindingScreenIsStillWhateverTapWaits) {
  SwitchPage(kSettingsPage, 2);
  Play("the binding screen",
       {{"Controls", WM_KEYDOWN, VK_RETURN, 0, 0, false},
        {"a release the binding screen ignores", WM_LBUTTONUP, 0, kOnHelp[0], kOnHelp[1], false},
        {"its frame", WM_TIMER, 10, 0, 0, false}});
  EXPECT_EQ(BindingMode, 1);
}

TEST_F(FramesBusyTest, ALevelOutOfRangeIsBusyUntilTheFrameWrapsIt) {
  SwitchPage(kSettingsPage, 0);
  Play("the level",
       {{"Left leaves it at -1", WM_KEYDOWN, VK_LEFT, 0, 0, true},
        {"the frame wraps it", WM_TIMER, 10, 0, 0, false}});
  EXPECT_EQ(DifficultyLevel, 2);
}

TEST_F(FramesBusyTest, AGameIsBusyWhileARequestOrALiftedPieceWaits) {
  SwitchPage(kPlayPage, 1);
  Play("two players",
       {{"the game starts", WM_KEYDOWN, VK_RETURN, 0, 0, false},
        {"its first frame", WM_TIMER, 10, 0, 0, false},
        {"a direction key", WM_KEYDOWN, VK_UP, 0, 0, true},
        {"the cursor jumps", WM_TIMER, 10, 0, 0, false},
        {"the key goes up", WM_KEYUP, VK_UP, 0, 0, false},
        {"Play", WM_KEYDOWN, VK_APP1, 0, 0, true}});
  ASSERT_EQ(GameMode, 1);
  Play("two players",
       {{"the cursor's piece is lifted", WM_TIMER, 10, 0, 0, true},
        {"Play again", WM_KEYDOWN, VK_APP1, 0, 0, true},
        {"the piece is put back", WM_TIMER, 10, 0, 0, false}});
  EXPECT_EQ(PieceSelected, 0);
  // One player with the computer to move: busy until its answer.
  NewGame();
  GameMode = 0;
  ComputerSide = SideToMove;
  EXPECT_TRUE(FramesBusy()) << "the computer to move";
  ComputerSide = -SideToMove;
  EXPECT_FALSE(FramesBusy()) << "the player to move";
}

// The device's schedule on a real clock: when each message is delivered, in ms from the first tick.
TEST(FramePacing, TheTimerKeepsItsPhaseGivesWayToInputAndNeverCatchesUp) {
  ClockBackend backend;
  const uint32_t start = backend.now;
  SetBackend(&backend);
  HWND w = CreateDeviceWindow("c", "t", QuietProc);
  SetTimer(w, 10, 5);
  constexpr int kNoInput = -1;
  struct Step {
    const char* what;
    bool changedFrame;  // the frame before the message changed the picture
    uint32_t workMs;    // how long the frame before it took
    int inputAt;        // when a key arrives, or kNoInput
    UINT message;       // what is delivered, and when
    uint32_t at;
  } steps[] = {
      {"the first tick comes at once", false, 0, kNoInput, WM_TIMER, 0},
      {"one still frame: full rate", false, 0, kNoInput, WM_TIMER, 5},
      {"two still frames: slow", false, 0, kNoInput, WM_TIMER, 85},
      {"still", false, 0, kNoInput, WM_TIMER, 165},
      {"a key in the still spell", false, 0, 200, WM_KEYDOWN, 200},
      {"finds the full-rate tick due at once", false, 0, kNoInput, WM_TIMER, 200},
      {"and the period starts again from it", false, 0, kNoInput, WM_TIMER, 205},
      {"a changed frame keeps the full rate", true, 0, kNoInput, WM_TIMER, 210},
      {"a long frame: the key that came meanwhile goes first", true, 50, 240, WM_KEYDOWN, 260},
      {"then one tick, not a burst", false, 0, kNoInput, WM_TIMER, 260},
      {"and the period starts again from it", false, 0, kNoInput, WM_TIMER, 265},
      {"a tick less than a period late", true, 8, kNoInput, WM_TIMER, 273},
      {"keeps its phase", true, 0, kNoInput, WM_TIMER, 275},
  };
  int timers = 0;
  for (const Step& s : steps) {
    NoteFramePresented(s.changedFrame);
    backend.now += s.workMs;
    if (s.inputAt != kNoInput) backend.inputAt.push_back(start + static_cast<uint32_t>(s.inputAt));
    MSG m;
    ASSERT_TRUE(GetMessage(&m)) << s.what;
    EXPECT_EQ(m.message, s.message) << s.what;
    EXPECT_EQ(backend.now - start, s.at) << s.what;
    if (m.message == WM_TIMER) ++timers;
  }
  EXPECT_EQ(backend.ticksMade, timers);
  DestroyDeviceWindow(w);
  SetBackend(nullptr);
}
