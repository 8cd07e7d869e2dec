// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The real SDL window, on SDL's display-less video driver, running the game: played with a
// virtual game controller and with touch events pushed into SDL's queue, as a controller and a
// touch screen would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "backends/keys.h"
#include "backends/sdl/pad.h"
#include "backends/sdl/sdl_backend.h"
#include "device/device.h"
#include "device/profile.h"
#include "screens/binding.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "storage/custom_keys.h"
#include "test_support.h"

namespace {

// Runs the game's message loop until `done` holds; false after 20 s or when the game quits.
bool RunUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  MSG msg;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end || !GetMessage(&msg)) return false;
    if (!TranslateAccelerator(MainWindow, &msg)) DispatchMessage(&msg);
  }
  return true;
}

// Runs n frames.
void RunTicks(int n) {
  int ticks = 0;
  MSG msg;
  while (ticks < n && GetMessage(&msg)) {
    ticks += msg.message == WM_TIMER;
    if (!TranslateAccelerator(MainWindow, &msg)) DispatchMessage(&msg);
  }
}

struct Pad {
  SDL_Joystick* joy = nullptr;
  // Presses and releases a button, then runs the game until `done`.
  bool Press(int button, const std::function<bool()>& done) {
    SDL_JoystickSetVirtualButton(joy, button, 1);
    RunTicks(3);
    SDL_JoystickSetVirtualButton(joy, button, 0);
    RunTicks(3);
    return RunUntil(done);
  }
};

// The window's size, and where a picture pixel lies on it, normalised as a touch screen reports it.
struct Touch {
  SDL_Window* window;
  int offsetX, offsetY, scale;
  void Send(Uint32 type, SDL_FingerID finger, int px, int py) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_Event ev = {};
    ev.type = type;
    ev.tfinger.touchId = 7;
    ev.tfinger.fingerId = finger;
    ev.tfinger.x = (offsetX + px * scale + scale / 2.0f) / static_cast<float>(w);
    ev.tfinger.y = (offsetY + py * scale + scale / 2.0f) / static_cast<float>(h);
    ev.tfinger.pressure = 1;
    ev.tfinger.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  // The mouse button event a desktop makes up from a touch.
  void SendTouchMouse(Uint32 type, int px, int py) {
    SDL_Event m = {};
    m.type = type;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    m.button.clicks = 1;
    m.button.windowID = SDL_GetWindowID(window);
    m.button.x = offsetX + px * scale;
    m.button.y = offsetY + py * scale;
    ASSERT_EQ(SDL_PushEvent(&m), 1);
  }
  // One tap, with the made-up mouse events a frame behind the touch: they must not tap again.
  void Tap(int px, int py) {
    Send(SDL_FINGERDOWN, 1, px, py);
    SendTouchMouse(SDL_MOUSEBUTTONDOWN, px, py);
    RunTicks(2);
    Send(SDL_FINGERUP, 1, px, py);
    RunTicks(3);
    SendTouchMouse(SDL_MOUSEBUTTONUP, px, py);
  }
};

int CellX(int col) { return 26 * col + 16; }
int CellY(int row) { return 26 * row + 36; }
// A point inside menu entry i's stylus band on the 240 x 320 page.
int EntryY(int i) { return 75 + 41 * i + 16; }

class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without a display the window never has the keyboard focus, which SDL wants for controller events.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    dir = MakeTempDir();  // empty: a first start, with Play on the handheld's A and Exit on Escape
    // The window back end as main() starts it for `--scale 2 --data-dir DIR`.
    SelectProfile(FindProfile("240x320"));
    SetDataDirectory(dir);
    backend = MakeSdlBackend(2, false);
    ASSERT_TRUE(backend);
    SetBackend(backend.get());
    ReconstructDisplayBuffers();
    ASSERT_EQ(CreateMainWindow(), 1);
    RunTicks(5);
  }
  void TearDown() override {
    SetBackend(nullptr);
    backend.reset();
  }
  std::string dir;
  std::unique_ptr<Backend> backend;
};

TEST_F(SdlInput, ControllerAndTouchPlay) {
  ASSERT_EQ(KeyPlay, VK_APP1);

  // --- a virtual controller: A through the menus into a game, a move, B out, Y bound ---
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pad pad{SDL_JoystickOpen(index)};
  ASSERT_NE(pad.joy, nullptr);
  RunTicks(5);  // the controller arrives
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_A, [] { return MenuPage == 1; })) << "A opens Play";
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_A, [] { return InMenu == 0; })) << "A starts a 1-player game";
  ASSERT_EQ(Board[8][0], kBlack);
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_A, [] { return PieceSelected == 1; })) << "A lifts";
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return CursorRow == 7; }));
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_A, [] { return PieceSelected == 0; })) << "A places";
  EXPECT_EQ(Board[7][0], kBlack);
  EXPECT_EQ(Board[8][0], 0);
  EXPECT_EQ(SideToMove, kBlack) << "the computer has answered";
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_B, [] { return InMenu == 1; })) << "B leaves the game";
  EXPECT_EQ(MenuPage, 1);

  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, [] { return MenuPage == 0; }));
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return MenuItem == 1; }));
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_A, [] { return MenuPage == 4; })) << "A opens Setting";
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return MenuItem == 1; }));
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return MenuItem == 2; }));
  ASSERT_TRUE(pad.Press(SDL_CONTROLLER_BUTTON_A, [] { return BindingMode == 1; })) << "A opens Controls";
  const int buttons[6] = {SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK,
                          SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK};
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(pad.Press(buttons[i], [i] { return BindingIndex == i + 1 || BindingMode == 0; })) << i;
  EXPECT_EQ(BindingMode, 0);
  EXPECT_EQ(KeyLeft, PadButtonKey(SDL_CONTROLLER_BUTTON_Y));
  EXPECT_EQ(KeyExit, PadButtonKey(SDL_CONTROLLER_BUTTON_RIGHTSTICK));
  const int16_t bound[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bound[i], PadButtonKey(buttons[i])) << i;
  SDL_JoystickClose(pad.joy);
  SDL_JoystickDetachVirtual(index);

  // --- touch: taps through the menus, then a piece lifted, dragged and placed by one finger ---
  // A window wider and taller than the picture: black bars on all sides.
  SDL_Window* window = SDL_GetWindowFromID(1);
  for (Uint32 id = 2; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 700, 700);
  RunTicks(5);
  Touch touch{window, (700 - 480) / 2, (700 - 640) / 2, 2};
  touch.Tap(100, EntryY(3));  // Back, on the settings page
  ASSERT_TRUE(RunUntil([] { return MenuPage == 0; }));
  RunTicks(3);
  touch.Tap(100, EntryY(0));  // Play: one tap, so one activation (not a game at once)
  ASSERT_TRUE(RunUntil([] { return MenuPage == 1; }));
  RunTicks(10);
  EXPECT_EQ(InMenu, 1) << "one touch activated twice";
  touch.Tap(100, EntryY(1));  // 2 players: nobody answers, so the board shows the one move
  ASSERT_TRUE(RunUntil([] { return InMenu == 0; }));
  RunTicks(3);
  ASSERT_EQ(Board[8][4], kBlack);
  touch.Send(SDL_FINGERDOWN, 1, CellX(4), CellY(8));
  ASSERT_TRUE(RunUntil([] { return PieceSelected == 1; })) << "the finger lifts the piece under it";
  // A second finger, down and up elsewhere, is no stylus.
  touch.Send(SDL_FINGERDOWN, 2, CellX(0), CellY(8));
  touch.Send(SDL_FINGERUP, 2, CellX(0), CellY(8));
  touch.Send(SDL_FINGERMOTION, 1, CellX(4), CellY(6));
  RunTicks(3);
  touch.Send(SDL_FINGERMOTION, 1, CellX(4), CellY(3));
  ASSERT_TRUE(RunUntil([] { return CursorRow == 3 && CursorCol == 4; })) << "the piece follows the finger";
  EXPECT_EQ(PieceSelected, 1);
  touch.Send(SDL_FINGERUP, 1, CellX(4), CellY(3));
  ASSERT_TRUE(RunUntil([] { return PieceSelected == 0; })) << "lifting the finger places the piece";
  EXPECT_EQ(Board[3][4], kBlack);
  EXPECT_EQ(Board[8][4], 0);
  EXPECT_EQ(Board[8][0], kBlack);
  EXPECT_EQ(SideToMove, kWhite);
}

// The window the game opened on SDL's display-less driver.
SDL_Window* GameWindow() {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
  return window;
}

// A key as the keyboard sends it, with the modifiers held at that moment; SDL stamps its time.
void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event ev = {};
  ev.type = type;
  ev.key.windowID = SDL_GetWindowID(GameWindow());
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = key;
  ev.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}
void Press(SDL_Keycode key) {
  PushKey(SDL_KEYDOWN, key);
  PushKey(SDL_KEYUP, key);
  RunTicks(4);
}
// A chord: the modifier key held (with its KMOD bit) while `key` goes down and up.
void Chord(SDL_Keycode modifier, Uint16 mod, SDL_Keycode key) {
  PushKey(SDL_KEYDOWN, modifier, mod);
  PushKey(SDL_KEYDOWN, key, mod);
  PushKey(SDL_KEYUP, key, mod);
  PushKey(SDL_KEYUP, modifier);
  RunTicks(4);
}
void PushFocus(Uint8 event) {
  SDL_Event ev = {};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = event;
  ev.window.windowID = SDL_GetWindowID(GameWindow());
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
}
// A left click on the Play entry of the main page (the window shows the 240 x 320 picture whole).
void Click() {
  int w = 0, h = 0;
  SDL_GetWindowSize(GameWindow(), &w, &h);
  const int scale = w / 240;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event ev = {};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(GameWindow());
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = 100 * scale + scale / 2;
    ev.button.y = EntryY(0) * scale + scale / 2;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    RunTicks(3);
  }
  RunTicks(3);
}

TEST_F(SdlInput, TheFocusingClickAndThePortsShortcutsStayOutOfTheGame) {
  ASSERT_NE(GameWindow(), nullptr);
  ASSERT_EQ(MenuPage, 0);
  // A click anywhere on a menu page chooses the highlighted entry (Play), but not the click that
  // gave the window the focus, however close to it the press comes.
  PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  Click();
  RunTicks(10);
  EXPECT_EQ(MenuPage, 0) << "the focusing click chose an entry";
  Click();
  EXPECT_TRUE(RunUntil([] { return MenuPage == 1; })) << "the next click is the game's";
  // Focus gained a while ago: the click is the player's.
  Press(SDLK_LEFT);
  ASSERT_TRUE(RunUntil([] { return MenuPage == 0; }));
  PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  RunTicks(2);
  SDL_Delay(500);
  Click();
  EXPECT_TRUE(RunUntil([] { return MenuPage == 1; })) << "a click long after the focus was taken for one";

  // --- the Controls screen: shortcuts bind nothing; Ctrl and Alt alone do ---
  Press(SDLK_LEFT);
  ASSERT_TRUE(RunUntil([] { return MenuPage == 0; }));
  Press(SDLK_DOWN);
  Press(SDLK_RETURN);
  ASSERT_TRUE(RunUntil([] { return MenuPage == 4; }));
  Press(SDLK_DOWN);
  Press(SDLK_DOWN);
  Press(SDLK_RETURN);
  ASSERT_TRUE(RunUntil([] { return BindingMode == 1; }));
  Chord(SDLK_LALT, KMOD_LALT, SDLK_RETURN);  // full screen
  Press(SDLK_F11);                            // and back
  Chord(SDLK_RCTRL, KMOD_RCTRL, SDLK_q);      // the handheld's Ctrl+Q
  Chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_LEFT);   // a key with Ctrl: the key, never Ctrl
  EXPECT_EQ(BindingIndex, 1) << "a shortcut or its modifier was bound";
  EXPECT_EQ(KeyLeft, VK_LEFT);
  Press(SDLK_q);
  PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
  RunTicks(4);
  EXPECT_EQ(BindingIndex, 2) << "Ctrl reached the game before it was let go";
  PushKey(SDL_KEYUP, SDLK_LCTRL);
  RunTicks(4);
  EXPECT_EQ(BindingIndex, 3) << "Ctrl alone, let go, is not bound";
  Press(SDLK_LALT);
  Press(SDLK_w);
  Press(SDLK_e);
  ASSERT_EQ(BindingMode, 0);
  EXPECT_EQ(KeyRight, 'Q');
  EXPECT_EQ(KeyUp, VK_CONTROL);
  EXPECT_EQ(KeyDown, 0x12) << "Alt alone is bound";
  EXPECT_EQ(KeyPlay, 'W');
  EXPECT_EQ(KeyExit, 'E');

  // The About box names the keys as they are bound now.
  SetBoundKeysQuery([](int keys[6]) {
    const int16_t bound[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
    for (int i = 0; i < 6; ++i) keys[i] = bound[i];
  });
  const std::string about = AboutText();
  SetBoundKeysQuery(nullptr);
  for (const char* line : {"  Left: Left arrow\n", "  Right: Q\n", "  Up: Ctrl\n", "  Down: Alt\n",
                           "  Play, to lift and place a piece: W\n", "  Exit, to leave the game: E\n"})
    EXPECT_NE(about.find(line), std::string::npos) << line << " not in:\n" << about;

  // --- in a game, Ctrl+Q (a shortcut) never moves the cursor that Q (Right) moves ---
  Press(SDLK_DOWN);  // Back
  Press(SDLK_RETURN);
  ASSERT_TRUE(RunUntil([] { return MenuPage == 0; }));
  Press(SDLK_RETURN);
  ASSERT_TRUE(RunUntil([] { return MenuPage == 1; }));
  Press(SDLK_RETURN);
  ASSERT_TRUE(RunUntil([] { return InMenu == 0; }));
  RunTicks(10);
  Press(SDLK_LEFT);  // to the leftmost piece, so that there is one to the right
  Press(SDLK_LEFT);
  RunTicks(10);
  const int col = CursorCol;
  ASSERT_LT(col, 8);
  PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL);
  RunTicks(6);
  PushKey(SDL_KEYUP, SDLK_q, KMOD_LCTRL);
  PushKey(SDL_KEYUP, SDLK_LCTRL);
  RunTicks(10);
  EXPECT_EQ(CursorCol, col) << "Ctrl+Q moved the cursor";
  PushKey(SDL_KEYDOWN, SDLK_q);
  RunTicks(6);
  PushKey(SDL_KEYUP, SDLK_q);
  RunTicks(10);
  EXPECT_GT(CursorCol, col) << "Q alone moves the cursor right";
}

}  // namespace
