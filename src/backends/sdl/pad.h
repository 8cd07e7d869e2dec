// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Game controllers as the handheld's buttons: d-pad and left stick are the directions, the face
// buttons A, B and C, Start is Start; every other button has a key code of its own, for binding.
// A pad reaches the game as virtual-key codes, like the keyboard.
#pragma once

#include <SDL.h>

#include <vector>

struct PadKey {
  bool down;
  int key;
};

class PadInput {
 public:
  PadInput();
  ~PadInput();
  PadInput(const PadInput&) = delete;
  PadInput& operator=(const PadInput&) = delete;
  // Turns one SDL event into key presses and releases (nothing for events that are not a pad's).
  // Handles pads plugged in and out; pads connected at start arrive as "added" events too.
  std::vector<PadKey> Translate(const SDL_Event& ev);

 private:
  std::vector<SDL_GameController*> pads_;
  // Which stick directions are held (up, down, left, right), per the hysteresis below.
  bool stick_[4] = {false, false, false, false};
};

// The codes of the controller buttons that are none of the handheld's: the button's number
// above this base. Keyboard keys all have codes below 0x100, and a key file stores codes up to 899.
constexpr int kPadKeyBase = 0x200;

// The key a controller button stands for, or -1.
int PadButtonKey(int button);
