// The program's window: creation, the message loop, the window procedure and the frame dispatch.
#include <cstdio>

#include "audio/audio.h"
#include "game/turn.h"
#include "screens/binding.h"
#include "screens/game_screen.h"
#include "screens/menu.h"
#include "shell/input.h"
#include "shell/kept_game.h"
#include "shell/shell.h"
#include "storage/settings.h"

// 1 while the front end runs, 0 while a game runs.
int32_t InMenu = 1;
// 1 while the key-binding screen waits for keys.
int32_t BindingMode = 0;
// The program's window.
HWND MainWindow = nullptr;

// Set once an end other than the player's own has kept the settings and the game.
static bool SavedAtEnd = false;
// Set when the program must end with an error instead of running (no window, no display).
static bool StartFailed = false;
// 1 while the About box is up: losing the focus to it is not the handheld's deactivation.
static bool AboutOpen = false;

int GameMain() {
  SavedAtEnd = false;
  if (!CreateMainWindow()) return StartFailed ? 1 : 0;
  MSG msg;
  while (GetMessage(&msg)) {
    if (!TranslateAccelerator(MainWindow, &msg)) DispatchMessage(&msg);
  }
  // The loop also ends at the end of a replay script, where a game in progress is kept too (the
  // settings are not saved there: a replay writes only what its game does).
  if (!SavedAtEnd) KeepGameIfRunning();
  ShutDown();
  return static_cast<int>(msg.wParam);
}

int CreateMainWindow() {
  const char* className = LoadStringResource(3);
  const char* title = LoadStringResource(1);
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

void RunFrame() {
  if (BindingMode == 1)
    DrawBindingScreen();
  else if (InMenu == 1)
    MenuFrame();
  else
    GameTick(RenderGameFrame);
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
      SetTimer(window, 10, 5);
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
      PaintCentredText(window, LoadStringResource(2));
      return 0;
    case WM_KEYDOWN:
      HandleKeyDown(static_cast<int16_t>(wParam & 0xFFFF));
      return 0;
    case WM_KEYUP:
      HandleKeyUp(static_cast<int16_t>(wParam & 0xFFFF));
      return 0;
    case WM_COMMAND:
      if (LowWord(wParam) == 1) return 0;
      if (LowWord(wParam) == 40003) {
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
