// Game controllers as the handheld's buttons: d-pad and left stick are the directions, the face
// buttons A, B and C, Start is Start. A pad reaches the game as the keyboard's virtual-key codes.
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

// The key a controller button stands for, or -1.
int PadButtonKey(int button);
