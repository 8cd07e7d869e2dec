// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Game controllers as the handheld's buttons.
#include "backends/sdl/pad.h"

#include "device/device.h"

// A stick counts as pressed past this deflection and as released below the lower one, so that
// a stick resting near the threshold does not chatter.
constexpr int kPressAt = 16000;
constexpr int kReleaseAt = 12000;

int PadButtonKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_A: return VK_APP1;  // bottom face button
    case SDL_CONTROLLER_BUTTON_B: return VK_APP2;  // right face button
    case SDL_CONTROLLER_BUTTON_X: return VK_APP3;  // left face button
    case SDL_CONTROLLER_BUTTON_START: return VK_RETURN;
    default: break;
  }
  // Every other button (Y, Back, Guide, the shoulders, the stick clicks, paddles...) has a code of
  // its own above every keyboard key's, so that it can be bound as a custom key.
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) return kPadKeyBase + button;
  return -1;
}

PadInput::PadInput() {
  // Buttons by position, not by the letters printed on them: the bottom face button is A on
  // every pad, as the handheld's main button sat under the thumb.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadInput::~PadInput() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<PadKey> PadInput::Translate(const SDL_Event& ev) {
  std::vector<PadKey> keys;
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == ev.cdevice.which) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<long>(i));
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int key = PadButtonKey(ev.cbutton.button);
      if (key >= 0) keys.push_back({ev.type == SDL_CONTROLLERBUTTONDOWN, key});
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int axis = ev.caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) break;
      int v = ev.caxis.value;
      // Slots: 0 up, 1 down for the Y axis; 2 left, 3 right for the X axis.
      int negative = axis == SDL_CONTROLLER_AXIS_LEFTY ? 0 : 2;
      const int codes[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
      for (int side = 0; side < 2; ++side) {
        int slot = negative + side;
        int deflection = side == 0 ? -v : v;
        bool held = stick_[slot] ? deflection > kReleaseAt : deflection > kPressAt;
        if (held != stick_[slot]) {
          stick_[slot] = held;
          keys.push_back({held, codes[slot]});
        }
      }
      break;
    }
    default:
      break;
  }
  return keys;
}
