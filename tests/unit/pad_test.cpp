// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Game controllers: a virtual pad's buttons and stick reach the game as the handheld's keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "device/device.h"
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
