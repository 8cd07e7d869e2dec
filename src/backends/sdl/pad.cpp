// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Game controllers as the handheld's buttons.
#include "backends/sdl/pad.h"

// The shared numbering is SDL's own.
static_assert(pad_button::kA == SDL_CONTROLLER_BUTTON_A && pad_button::kStart == SDL_CONTROLLER_BUTTON_START &&
              pad_button::kLeftShoulder == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              pad_button::kDpadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              pad_button::kCount == SDL_CONTROLLER_BUTTON_MAX);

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
    case SDL_CONTROLLERAXISMOTION:
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) keys = stick_.Move(0, ev.caxis.value);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) keys = stick_.Move(1, ev.caxis.value);
      break;
    default:
      break;
  }
  return keys;
}
