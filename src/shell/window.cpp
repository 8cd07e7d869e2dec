// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The program's window: creation, the message loop, the window procedure and the frame dispatch.
#include <cstdio>

#include "ai/search.h"
#include "audio/audio.h"
#include "game/turn.h"
#include "screens/binding.h"
#include "screens/game_screen.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "shell/input.h"
#include "shell/friend_game.h"
#include "shell/kept_game.h"
#include "shell/shell.h"
#include "storage/settings.h"

// The program's window.
HWND MainWindow = nullptr;

// The window's one timer, the frame tick.
static constexpr UINT kFrameTimerId = 10;

// Set once an end other than the player's own has kept the settings and the game.
static bool SavedAtEnd = false;
// Set when the program must end with an error instead of running (no window, no display).
static bool StartFailed = false;
// 1 while the About box is up: losing the focus to it is not the handheld's deactivation.
static bool AboutOpen = false;

// What the message loop does with each message.
static void HandleMessage(MSG* msg) {
  if (!TranslateAccelerator(MainWindow, msg)) DispatchMessage(msg);
}

// After the loop. It also ends at the end of a replay script, where a game in progress is kept
// too (the settings are not saved there: a replay writes only what its game does).
static int EndGame(const MSG& quit) {
  if (!SavedAtEnd) KeepGameIfRunning();
  ShutDown();
  return static_cast<int>(quit.wParam);
}

bool StartGame(int* exitCode) {
  SavedAtEnd = false;
  if (CreateMainWindow()) return true;
  *exitCode = StartFailed ? 1 : 0;
  return false;
}

int GameMain() {
  int exitCode = 0;
  if (!StartGame(&exitCode)) return exitCode;
  MSG msg;
  while (GetMessage(&msg)) HandleMessage(&msg);
  return EndGame(msg);
}

// A browser's loop must hand the page back now and then: at most this many messages a step (the
// game's own posts could otherwise keep it busy).
static constexpr int kMessagesPerStep = 64;

bool StepGame(uint32_t* waitMs, int* exitCode) {
  MSG msg;
  for (int handled = 0; handled < kMessagesPerStep; ++handled) {
    switch (PeekMessage(&msg, waitMs)) {
      case Peeked::kNothing:
        return true;
      case Peeked::kQuit:
        *exitCode = EndGame(msg);
        return false;
      case Peeked::kMessage:
        HandleMessage(&msg);
        break;
    }
  }
  *waitMs = 0;
  return true;
}

int CreateMainWindow() {
  const char* className = LoadStringResource(kClassNameString);
  const char* title = LoadStringResource(kTitleString);
  if (HWND other = FindInstanceWindow(className, title)) {
    BringToFront(other);
    return 0;
  }
  MainWindow = CreateDeviceWindow(className, title, MainWindowProc);
  if (!MainWindow) {
    StartFailed = true;
    return 0;
  }
  ShowDeviceWindow(MainWindow);
  UpdateDeviceWindow(MainWindow);
  if (!StartUp(MainWindow)) {
    // Running on with frames that nobody can see helps no one: say so and stop.
    std::fprintf(stderr, "oxtavel: the display could not be opened\n");
    StartFailed = true;
    DestroyDeviceWindow(MainWindow);
    return 0;
  }
  return 1;
}

// A move was completed on the board: it is kept, or in a game with a friend it joins the next link.
static void MoveMade() {
  FriendMoveMade();
  KeepGameAfterMove();
}

void RunFrame() {
  if (BindingMode == 1)
    DrawBindingScreen();
  else if (InMenu == 1)
    MenuFrame();
  else
    GameTick(RenderGameFrame, ChooseMove, MoveMade);
}

// The settings saved when the program ends other than through Exit: every file, as Exit writes
// them; a key binding left half done is dropped for the keys it replaced. A game in progress is
// kept beside them.
static void SaveBeforeEnding() {
  DropUnfinishedBinding();
  SaveSettings();
  KeepGameIfRunning();
  SavedAtEnd = true;
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A waiting tap becomes a key press before the message is looked at. Only the frame timer's
  // message is used up by it (that tick draws no frame); anything else, the desktop's quit and the
  // window's end above all, is still handled afterwards.
  WPARAM tapKey = 0;
  if (TakePendingTap(&tapKey)) {
    HandleKeyDown(static_cast<int16_t>(tapKey & 0xFFFF));
    if (message == WM_TIMER) return 0;
  }
  switch (message) {
    case WM_DESKTOPQUIT:
      // The desktop's orderly way out (close button, logout, a quit signal) keeps every setting.
      StopMusic();
      SaveBeforeEnding();
      GXCloseDisplay();
      GXCloseInput();
      DestroyDeviceWindow(window);
      return 0;
    case WM_CREATE:
      SetTimer(window, kFrameTimerId, kFramePeriodMs);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      if (LowWord(wParam) == WA_INACTIVE && !AboutOpen) {
        SaveBeforeEnding();
        PostMessage(window, WM_CLOSE, 0, 0);
        GXSuspend();
      }
      return 0;
    case WM_PAINT:
      PaintCentredText(window, LoadStringResource(kLoadingString));
      return 0;
    case WM_KEYDOWN:
      HandleKeyDown(static_cast<int16_t>(wParam & 0xFFFF));
      return 0;
    case WM_KEYUP:
      HandleKeyUp(static_cast<int16_t>(wParam & 0xFFFF));
      return 0;
    case WM_COMMAND:
      if (LowWord(wParam) == kQuitCommand) return 0;
      if (LowWord(wParam) == kAboutCommand) {
        AboutOpen = true;
        RunAboutBox(window);
        AboutOpen = false;
        return 0;
      }
      break;
    case WM_TIMER:
      RunFrame();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      HandleStylus(message, LowWord(static_cast<uintptr_t>(lParam)), HighWord(static_cast<uintptr_t>(lParam)));
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
