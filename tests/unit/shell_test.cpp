// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The shell: message ordering of the loop, frame dispatch, key and stylus handling, conversions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/state.h"
#include "game/turn.h"
#include "device/backend.h"
#include "device/device.h"
#include "screens/binding.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "shell/input.h"
#include "shell/page_save.h"
#include "shell/shell.h"
#include "storage/custom_keys.h"
#include "test_support.h"

namespace {

// A back end that answers the timer each time it is asked, and posts one key on the first wait.
class ScriptedBackend : public QuietBackend {
 public:
  bool WaitForWork(bool, uint32_t) override {
    ++waits;
    if (waits == 1) {
      PostMessage(nullptr, WM_KEYDOWN, 'K', 0);
      return false;
    }
    return true;
  }
  int waits = 0;
};

LRESULT RecordingProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

void ResetInput() {
  for (int16_t* key : CustomKeys) *key = kUnassignedKey;
  BindingMode = 0;
  BindingIndex = 0;
  StylusTap = MenuTap{};
  ActionRequest = HeldUp = HeldDown = HeldLeft = HeldRight = 0;
  DefaultKeys = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN};
}

}  // namespace

TEST(MessageLoop, PostedMessagesComeBeforeTheTimerAndOnlyOneTimerWaits) {
  ScriptedBackend backend;
  SetBackend(&backend);
  HWND w = CreateDeviceWindow("c", "t", RecordingProc);
  SetTimer(w, 10, 5);
  PostMessage(w, WM_COMMAND, 7, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_COMMAND);  // waiting before any timer
  ASSERT_TRUE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_KEYDOWN);  // the back end's input, posted on its first wait
  ASSERT_TRUE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 10u);
  PostMessage(w, WM_KEYUP, 'K', 0);
  ASSERT_TRUE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_KEYUP);
  PostQuitMessage(3);
  EXPECT_FALSE(GetMessage(&m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  SetBackend(nullptr);
}

TEST(MessageLoop, AcceleratorsTurnCtrlAAndCtrlQIntoCommands) {
  struct Case {
    WPARAM key;
    bool translated;
  } cases[] = {{'A', true}, {'Q', true}, {'B', false}};
  for (const Case& c : cases) {
    MSG ctrl = {nullptr, WM_KEYDOWN, VK_CONTROL, 0};
    EXPECT_FALSE(TranslateAccelerator(nullptr, &ctrl));
    MSG key = {nullptr, WM_KEYDOWN, c.key, 0};
    EXPECT_EQ(TranslateAccelerator(nullptr, &key), c.translated) << static_cast<char>(c.key);
    MSG up = {nullptr, WM_KEYUP, VK_CONTROL, 0};
    TranslateAccelerator(nullptr, &up);
  }
  MSG plain = {nullptr, WM_KEYDOWN, 'A', 0};
  EXPECT_FALSE(TranslateAccelerator(nullptr, &plain));  // A without Ctrl is a key
}

TEST(FrameDispatch, BindingBeforeMenuBeforeGame) {
  SetUpScreen("240x320");
  ResetInput();
  // The menu frame marks a waiting tap as seen; the binding screen leaves it alone.
  BindingMode = 1;
  InMenu = 1;
  StylusTap.Release(0, 0);  // a release no entry can take
  RunFrame();
  EXPECT_TRUE(StylusTap.awaitingLook());
  BindingMode = 0;
  RunFrame();
  EXPECT_FALSE(StylusTap.awaitingLook());
  // A game frame moves the blink clock; a menu frame does not.
  NewGame();
  InMenu = 0;
  SecondMark = 0;
  BlinkPhase = 0;
  Sleep(10);
  RunFrame();
  EXPECT_NE(BlinkPhase, 0u);
  InMenu = 1;
}

TEST(Keys, IgnoredCodesReachNoScreen) {
  ResetInput();
  BindingMode = 1;
  for (int code : {VK_SHIFT, VK_LWIN, VK_F21}) MainWindowProc(nullptr, WM_KEYDOWN, static_cast<WPARAM>(code), 0);
  EXPECT_EQ(BindingIndex, 0);
  EXPECT_EQ(KeyLeft, kUnassignedKey);
}

TEST(Keys, BindingTakesSixKeysInOrderAndRefusesABoundKey) {
  ResetInput();
  BindingMode = 1;
  const int keys[] = {'J', 'J', 'L', 'I', 'K', VK_SPACE, VK_ESCAPE};
  for (int k : keys) MainWindowProc(nullptr, WM_KEYDOWN, static_cast<WPARAM>(k), 0);
  EXPECT_EQ(BindingMode, 0);
  EXPECT_EQ(KeyLeft, 'J');
  EXPECT_EQ(KeyRight, 'L');  // the second J was refused: the same prompt stayed
  EXPECT_EQ(KeyUp, 'I');
  EXPECT_EQ(KeyDown, 'K');
  EXPECT_EQ(KeyPlay, VK_SPACE);
  EXPECT_EQ(KeyExit, VK_ESCAPE);
}

TEST(Keys, CustomRowsComeBeforeTheDisplayKeysInAGame) {
  SetUpScreen("240x320");
  ResetInput();
  NewGame();
  InMenu = 0;
  KeyLeft = VK_UP;  // Left bound to the display's Up key
  KeyPlay = VK_APP1;
  MainWindowProc(nullptr, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(HeldLeft, 1);
  EXPECT_EQ(HeldUp, 0);
  MainWindowProc(nullptr, WM_KEYDOWN, VK_APP1, 0);
  EXPECT_EQ(ActionRequest, 1);
  EXPECT_EQ(InMenu, 0);  // A is Play now, not the way out
  MainWindowProc(nullptr, WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(HeldLeft, 0);
  MainWindowProc(nullptr, WM_KEYDOWN, VK_APP2, 0);
  EXPECT_EQ(InMenu, 1);  // B still leaves the game
}

TEST(Stylus, ReleaseAtXZeroIsNoTapAndAWaitingTapBecomesAnActivation) {
  SetUpScreen("240x320");
  ResetInput();
  SwitchPage(0, 0);
  MainWindowProc(nullptr, WM_LBUTTONUP, 0, MakePointParam(0, 120));
  MainWindowProc(nullptr, WM_TIMER, 10, 0);  // the menu frame sees the release
  EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kIdle);
  EXPECT_EQ(MenuPage, 0);
  // A release between the bands is left waiting; the next message activates the highlighted entry.
  MainWindowProc(nullptr, WM_LBUTTONUP, 0, MakePointParam(220, 300));
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kSeen);
  MainWindowProc(nullptr, WM_TIMER, 10, 0);  // eaten by the conversion: Play activates
  EXPECT_EQ(MenuPage, 1);
  EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kIdle);
}

// A press that starts off the board (status line, lost-piece rows) does nothing, its drag and
// release included; a drag that lifted a piece on the board follows the nearest cell off it.
TEST(Stylus, OnlyAPressOnTheBoardPlays) {
  SetUpScreen("240x320");
  ResetInput();
  NewGame();
  InMenu = 0;
  GameMode = 1;
  const int32_t cursor[2] = {CursorRow, CursorCol};
  for (LPARAM offBoard : {MakePointParam(42, 270), MakePointParam(120, 10)}) {
    MainWindowProc(nullptr, WM_LBUTTONDOWN, 0, offBoard);
    MainWindowProc(nullptr, WM_MOUSEMOVE, 0, MakePointParam(42, 140));
    MainWindowProc(nullptr, WM_LBUTTONUP, 0, MakePointParam(42, 140));
    MainWindowProc(nullptr, WM_TIMER, 10, 0);
    EXPECT_EQ(PieceSelected, 0);
    EXPECT_EQ(CursorRow, cursor[0]);
    EXPECT_EQ(CursorCol, cursor[1]);
  }
  MainWindowProc(nullptr, WM_LBUTTONDOWN, 0, MakePointParam(42, 244));  // Black's (8,1)
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  ASSERT_EQ(PieceSelected, 1);
  MainWindowProc(nullptr, WM_MOUSEMOVE, 0, MakePointParam(42, 300));  // below the board
  EXPECT_EQ(CursorRow, 8);
  MainWindowProc(nullptr, WM_MOUSEMOVE, 0, MakePointParam(42, 5));  // above it: the farthest reach
  EXPECT_EQ(CursorRow, 1);
  EXPECT_EQ(CursorCol, 1);
  MainWindowProc(nullptr, WM_LBUTTONUP, 0, MakePointParam(42, 5));
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  EXPECT_EQ(PieceSelected, 0);
  EXPECT_EQ(Board[1][1], kBlack);
  EXPECT_EQ(SideToMove, kWhite);
  InMenu = 1;
}

TEST(Stylus, ATapOnAnEntryIsActivatedByTheNextMessageWhateverItIs) {
  SetUpScreen("240x320");
  ResetInput();
  SwitchPage(0, 0);
  MainWindowProc(nullptr, WM_LBUTTONUP, 0, MakePointParam(50, 75 + 41 * 2 + 10));  // on "Help"
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  EXPECT_TRUE(StylusTap.entryHit());
  EXPECT_EQ(MenuItem, 2);
  MainWindowProc(nullptr, WM_KEYUP, VK_DOWN, 0);  // any message carries the activation
  EXPECT_FALSE(StylusTap.entryHit());
  EXPECT_EQ(MenuPage, 2);
}

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// A tap on the main page's "Setting" entry, seen by a menu frame: the next message activates it.
void TapSetting() {
  SetUpScreen("240x320");
  ResetInput();
  SwitchPage(0, 0);
  MainWindowProc(nullptr, WM_LBUTTONUP, 0, MakePointParam(50, 75 + 41 * 1 + 10));
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  ASSERT_TRUE(StylusTap.entryHit());
}

}  // namespace

TEST(Stylus, OnlyTheTimerIsUsedUpByAPendingTapEveryOtherMessageFollowsIt) {
  // The timer's frame is skipped: the next frame would have marked the new page's tap as seen.
  TapSetting();
  StylusTap.Release(0, 0);  // a release the next menu frame has to look at
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  EXPECT_EQ(MenuPage, 4);
  EXPECT_TRUE(StylusTap.awaitingLook());

  // A key after the tap still counts, on the page the tap opened.
  TapSetting();
  MainWindowProc(nullptr, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(MenuPage, 4);
  EXPECT_EQ(MenuItem, 1);

  // The desktop's quit and the switch to another program still save, after the activation.
  for (UINT message : {WM_DESKTOPQUIT, WM_ACTIVATE}) {
    SetDataDirectory(MakeTempDir());
    TapSetting();
    MainWindowProc(nullptr, message, WA_INACTIVE, 0);
    EXPECT_EQ(MenuPage, 4) << message;
    EXPECT_EQ(ReadFile(ModuleDirectory() + "/record.dat").size(), 5u) << message;
  }
}

TEST(Ending, EveryWayOutSavesAllFilesAndDropsAHalfDoneBinding) {
  for (UINT message : {WM_DESKTOPQUIT, WM_ACTIVATE}) {
    SetUpScreen("240x320");
    ResetInput();
    SetDataDirectory(MakeTempDir());
    SwitchPage(4, 2);  // Setting, Controls
    KeyLeft = 'J', KeyRight = 'L', KeyUp = 'I', KeyDown = 'K', KeyPlay = VK_SPACE, KeyExit = VK_ESCAPE;
    DifficultyLevel = 2;
    MainWindowProc(nullptr, WM_KEYDOWN, VK_RETURN, 0);  // Controls: binding starts
    ASSERT_EQ(BindingMode, 1);
    MainWindowProc(nullptr, WM_KEYDOWN, 'Q', 0);
    MainWindowProc(nullptr, WM_KEYDOWN, 'W', 0);
    MainWindowProc(nullptr, message, WA_INACTIVE, 0);
    const std::string dir = ModuleDirectory();
    EXPECT_EQ(ReadFile(dir + "/keys.dat"), "176174") << message;  // L and J, not Q and W
    EXPECT_EQ(ReadFile(dir + "/keys2.dat"), "127132") << message;
    EXPECT_EQ(ReadFile(dir + "/keys3.dat"), "175173") << message;
    EXPECT_EQ(ReadFile(dir + "/record.dat"), "00002") << message;
    EXPECT_EQ(BindingMode, 0);
  }
}

// A page being hidden saves everything as it stands, but a binding under way only as the keys it
// replaces; the binding goes on where it was.
TEST(PageSave, SavesEveryFileAndKeepsABindingUnderWayUnsaved) {
  SetUpScreen("240x320");
  ResetInput();
  SetDataDirectory(MakeTempDir());
  SwitchPage(4, 2);  // Setting, Controls
  KeyLeft = 'J', KeyRight = 'L', KeyUp = 'I', KeyDown = 'K', KeyPlay = VK_SPACE, KeyExit = VK_ESCAPE;
  DifficultyLevel = 1;
  MainWindowProc(nullptr, WM_KEYDOWN, VK_RETURN, 0);  // Controls: binding starts
  ASSERT_EQ(BindingMode, 1);
  MainWindowProc(nullptr, WM_KEYDOWN, 'Q', 0);
  SavePageData();
  const std::string dir = ModuleDirectory();
  EXPECT_EQ(ReadFile(dir + "/keys.dat"), "176174");  // L and J, not Q
  EXPECT_EQ(ReadFile(dir + "/record.dat"), "00001");
  EXPECT_EQ(BindingMode, 1);
  EXPECT_EQ(BindingIndex, 1);
  EXPECT_EQ(KeyLeft, 'Q');
  for (int key : {'W', 'E', 'R', 'T', 'Y'}) MainWindowProc(nullptr, WM_KEYDOWN, key, 0);
  ASSERT_EQ(BindingMode, 0);
  SavePageData();
  EXPECT_EQ(ReadFile(dir + "/keys.dat"), "187181");  // W and Q
}
