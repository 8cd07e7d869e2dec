// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Game controllers: a virtual pad's buttons and stick reach the game as the handheld's keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "device/device.h"
#include "backends/keys.h"
#include "backends/sdl/pad.h"
#include "backends/sdl/sdl_backend.h"

namespace {

// Drains SDL's queue through the pad translation.
std::vector<PadKey> Pump(PadInput& pads) {
  std::vector<PadKey> all;
  SDL_Event ev;
  SDL_JoystickUpdate();
  SDL_PumpEvents();
  while (SDL_PollEvent(&ev))
    for (const PadKey& k : pads.Translate(ev)) all.push_back(k);
  return all;
}

}  // namespace

TEST(Pad, VirtualControllerButtonsAndStickBecomeKeys) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  PadInput pads;
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump(pads);  // the pad arrives as a hot-plug
  SDL_Joystick* joy = SDL_JoystickOpen(index);
  ASSERT_NE(joy, nullptr);

  struct Case {
    int button;
    int key;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, VK_APP1},          {SDL_CONTROLLER_BUTTON_B, VK_APP2},
               {SDL_CONTROLLER_BUTTON_X, VK_APP3},          {SDL_CONTROLLER_BUTTON_START, VK_RETURN},
               {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
               {SDL_CONTROLLER_BUTTON_Y, kPadKeyBase + SDL_CONTROLLER_BUTTON_Y},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadKeyBase + SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(joy, c.button, 1);
    std::vector<PadKey> down = Pump(pads);
    SDL_JoystickSetVirtualButton(joy, c.button, 0);
    std::vector<PadKey> up = Pump(pads);
    ASSERT_EQ(down.size(), 1u) << "button " << c.button;
    EXPECT_TRUE(down[0].down);
    EXPECT_EQ(down[0].key, c.key);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_FALSE(up[0].down);
    EXPECT_EQ(up[0].key, c.key);
  }

  // The stick presses past its threshold, holds through small wobbles, and releases near rest.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  std::vector<PadKey> right = Pump(pads);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].key, VK_RIGHT);
  EXPECT_TRUE(right[0].down);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 14000);
  EXPECT_TRUE(Pump(pads).empty());
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
  std::vector<PadKey> rest = Pump(pads);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_FALSE(rest[0].down);

  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(index);
  Pump(pads);
}

// Every button can be bound: each has a code, no two buttons share one, the buttons that are none
// of the handheld's are apart from every keyboard key, and every code survives a key file, which
// stores a code plus 100 in three digits.
TEST(Pad, EveryButtonHasACodeOfItsOwn) {
  std::set<int> keyboard;
  for (int ch = 0; ch < 128; ++ch) keyboard.insert(VirtualKey(ch));
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    keyboard.insert(VirtualKey(static_cast<int>(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(sc)))));
  const std::set<int> handheld = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN};
  std::set<int> seen;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    int code = PadButtonKey(b);
    EXPECT_TRUE(seen.insert(code).second) << "button " << b << " shares code " << code;
    EXPECT_GE(code, 0) << "button " << b;
    EXPECT_LE(code + 100, 999) << "button " << b;
    if (!handheld.count(code)) {
      EXPECT_FALSE(keyboard.count(code)) << "button " << b << " is a keyboard key";
    }
  }
  EXPECT_EQ(PadButtonKey(SDL_CONTROLLER_BUTTON_MAX), -1);
  EXPECT_EQ(PadButtonKey(SDL_CONTROLLER_BUTTON_INVALID), -1);
}

// The desktop keys behind the handheld's buttons.
TEST(Keyboard, KeysOfTheHandheldsButtons) {
  struct Case {
    SDL_Keycode key;
    int code;
  } cases[] = {{SDLK_SPACE, VK_APP1}, {SDLK_z, VK_APP1},       {SDLK_x, VK_APP2},     {SDLK_c, VK_APP3},
               {SDLK_RETURN, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_UP, VK_UP},  {SDLK_q, 'Q'},
               {SDLK_LSHIFT, VK_SHIFT}, {SDLK_F1, 0x70},          {SDLK_CAPSLOCK, -1}};
  for (const Case& c : cases) EXPECT_EQ(VirtualKey(c.key), c.code) << SDL_GetKeyName(c.key);
}

// The page's keyboard and controllers give the game what SDL's browser port gave it, so the keys
// players bound in their browsers keep working: a key event's keyCode and location, and a
// standard gamepad's button index, as the handheld's codes.
TEST(Browser, KeysAndControllersGiveTheDesktopsCodes) {
  struct Case {
    int keyCode;
    KeyLocation location;
    SDL_Keycode desktop;
    int code;
  } cases[] = {
      {65, KeyLocation::kStandard, SDLK_a, 'A'},         {90, KeyLocation::kStandard, SDLK_z, VK_APP1},
      {88, KeyLocation::kStandard, SDLK_x, VK_APP2},     {67, KeyLocation::kStandard, SDLK_c, VK_APP3},
      {32, KeyLocation::kStandard, SDLK_SPACE, VK_APP1}, {13, KeyLocation::kStandard, SDLK_RETURN, VK_RETURN},
      {13, KeyLocation::kNumpad, SDLK_KP_ENTER, VK_RETURN}, {27, KeyLocation::kStandard, SDLK_ESCAPE, VK_ESCAPE},
      {37, KeyLocation::kStandard, SDLK_LEFT, VK_LEFT},  {40, KeyLocation::kStandard, SDLK_DOWN, VK_DOWN},
      {40, KeyLocation::kNumpad, SDLK_KP_2, 0x62},       {12, KeyLocation::kNumpad, SDLK_KP_5, 0x65},
      {96, KeyLocation::kNumpad, SDLK_KP_0, 0x60},       {105, KeyLocation::kNumpad, SDLK_KP_9, 0x69},
      {46, KeyLocation::kNumpad, SDLK_KP_PERIOD, -1},    {46, KeyLocation::kStandard, SDLK_DELETE, 0x2E},
      {48, KeyLocation::kStandard, SDLK_0, '0'},         {57, KeyLocation::kStandard, SDLK_9, '9'},
      {17, KeyLocation::kLeft, SDLK_LCTRL, VK_CONTROL},  {17, KeyLocation::kRight, SDLK_RCTRL, VK_CONTROL},
      {18, KeyLocation::kRight, SDLK_RALT, 0x12},        {16, KeyLocation::kRight, SDLK_RSHIFT, VK_SHIFT},
      {91, KeyLocation::kLeft, SDLK_LGUI, VK_LWIN},      {91, KeyLocation::kRight, SDLK_RGUI, 0x5C},
      {112, KeyLocation::kStandard, SDLK_F1, 0x70},      {122, KeyLocation::kStandard, SDLK_F11, 0x7A},
      {9, KeyLocation::kStandard, SDLK_TAB, 0x09},       {8, KeyLocation::kStandard, SDLK_BACKSPACE, 0x08},
      {33, KeyLocation::kStandard, SDLK_PAGEUP, 0x21},   {36, KeyLocation::kStandard, SDLK_HOME, 0x24},
      {20, KeyLocation::kStandard, SDLK_UNKNOWN, -1},    {229, KeyLocation::kStandard, SDLK_UNKNOWN, -1},
  };
  for (const Case& c : cases) {
    const int desktop = BrowserDesktopKey(c.keyCode, c.location);
    // A key the game has no use for may come as nothing at all.
    if (c.code >= 0 || desktop != 0) {
      EXPECT_EQ(desktop, static_cast<int>(c.desktop)) << c.keyCode;
    }
    EXPECT_EQ(VirtualKey(desktop), c.code) << c.keyCode;
  }
  // The standard gamepad's buttons by SDL's numbers; the triggers are axes there.
  const int buttons[] = {SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
                         SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
                         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                         -1,                               -1,
                         SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
                         SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                         SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                         SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                         SDL_CONTROLLER_BUTTON_GUIDE,      -1};
  for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) EXPECT_EQ(StandardGamepadButton(i), buttons[i]) << i;
  EXPECT_EQ(PadButtonKey(StandardGamepadButton(0)), VK_APP1);
  EXPECT_EQ(PadButtonKey(StandardGamepadButton(9)), VK_RETURN);
  EXPECT_EQ(PadButtonKey(StandardGamepadButton(3)), kPadKeyBase + SDL_CONTROLLER_BUTTON_Y);
}
