// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The timer of a still picture: when the device slows it, what brings the full rate back, and
// which game states count as frames that change the picture by themselves.
#include <gtest/gtest.h>

#include <vector>

#include "game/state.h"
#include "game/turn.h"
#include "platform/backend.h"
#include "platform/device.h"
#include "shell/frames_busy.h"
#include "shell/input.h"
#include "shell/shell.h"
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

TEST(FramePacing, GameStatesThatAdvanceByTickAreBusy) {
  struct Case {
    const char* what;
    int32_t inMenu, binding, pendingActivate, tapX, tapWaiting, level;
    int32_t action, held, lifted, mode, side;
    bool busy;
  } cases[] = {
      {"still main menu", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, false},
      {"tap to activate", 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, -1, true},
      {"missed tap to convert", 1, 0, 0, 50, 0, 0, 0, 0, 0, 0, -1, true},
      {"tap the menu frame has not seen", 1, 0, 0, 50, 1, 0, 0, 0, 0, 0, -1, true},
      {"level left at -1", 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, true},
      {"level left at 3", 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, true},
      {"binding screen with an old tap", 1, 1, 0, 50, 1, 0, 0, 0, 0, 0, -1, false},
      {"binding screen, activation due", 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, -1, true},
      {"player to move", 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, false},
      {"action requested", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -1, true},
      {"step pending", 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, true},
      {"piece lifted", 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -1, true},
      {"computer to move", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, true},
      {"white to move, two players", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    InMenu = c.inMenu;
    BindingMode = c.binding;
    PendingActivate = c.pendingActivate;
    TapX = c.tapX;
    TapWaiting = c.tapWaiting;
    DifficultyLevel = c.level;
    ActionRequest = c.action;
    HeldUp = HeldDown = HeldRight = 0;
    HeldLeft = c.held;
    PieceSelected = c.lifted;
    GameMode = c.mode;
    ComputerSide = 1;
    SideToMove = c.side;
    EXPECT_EQ(FramesBusy(), c.busy) << c.what;
  }
  InMenu = 1;
  BindingMode = PendingActivate = TapX = TapWaiting = DifficultyLevel = 0;
  ActionRequest = HeldLeft = PieceSelected = GameMode = 0;
  SideToMove = -1;
}
