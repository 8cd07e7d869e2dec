// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Game controllers as the handheld's buttons: d-pad and left stick are the directions, the face
// buttons A, B and C, Start is Start; every other button has a key code of its own, for binding
// (the codes are backends/keys.h's, which the page's controllers share). A pad reaches the game as
// virtual-key codes, like the keyboard.
#pragma once

#include <SDL.h>

#include <vector>

#include "backends/keys.h"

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
  StickKeys stick_;
};
