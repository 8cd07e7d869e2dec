// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The desktop's keys and controllers as the handheld's key codes, for the window and the page.
#include "backends/keys.h"

#include <algorithm>

#include "device/device.h"

namespace dk = desktop_key;

// The Alt key's virtual-key code.
constexpr int kVkAlt = 0x12;

// The desktop key that plays each of the handheld's roles, then every other key by its own code.
int VirtualKey(int key) {
  switch (key) {
    case dk::kUp: return VK_UP;
    case dk::kDown: return VK_DOWN;
    case dk::kLeft: return VK_LEFT;
    case dk::kRight: return VK_RIGHT;
    case dk::kReturn:
    case dk::kKeypadEnter: return VK_RETURN;
    case dk::kSpace:  // the widest key, under the thumb like the handheld's A
    case dk::kZ: return VK_APP1;
    case dk::kX: return VK_APP2;
    case dk::kC: return VK_APP3;
    case dk::kEscape: return VK_ESCAPE;
    case dk::kBackspace: return 0x08;
    case dk::kTab: return 0x09;
    case dk::kLeftShift:
    case dk::kRightShift: return VK_SHIFT;
    case dk::kLeftCtrl:
    case dk::kRightCtrl: return VK_CONTROL;
    case dk::kLeftAlt:
    case dk::kRightAlt: return kVkAlt;
    case dk::kLeftGui: return VK_LWIN;
    case dk::kRightGui: return 0x5C;
    case dk::kPageUp: return 0x21;
    case dk::kPageDown: return 0x22;
    case dk::kEnd: return 0x23;
    case dk::kHome: return 0x24;
    case dk::kInsert: return 0x2D;
    case dk::kDelete: return 0x2E;
    default: break;
  }
  if (key >= dk::kA && key <= dk::kZ) return 'A' + (key - dk::kA);
  if (key >= dk::k0 && key <= dk::k0 + 9) return '0' + (key - dk::k0);
  if (key >= dk::kF1 && key <= dk::kF12) return 0x70 + (key - dk::kF1);
  if (key >= dk::kKeypad1 && key < dk::kKeypad1 + 9) return 0x61 + (key - dk::kKeypad1);
  if (key == dk::kKeypad0) return 0x60;
  return -1;
}

int BrowserDesktopKey(int keyCode, KeyLocation location) {
  int key = 0;
  if (keyCode >= 'A' && keyCode <= 'Z') {
    key = dk::kA + (keyCode - 'A');
  } else if (keyCode >= '0' && keyCode <= '9') {
    key = dk::k0 + (keyCode - '0');
  } else if (keyCode >= 96 && keyCode <= 105) {  // the keypad's digits with Num Lock on
    key = keyCode == 96 ? dk::kKeypad0 : dk::kKeypad1 + (keyCode - 97);
  } else if (keyCode >= 112 && keyCode <= 123) {
    key = dk::kF1 + (keyCode - 112);
  } else {
    switch (keyCode) {
      case 8: key = dk::kBackspace; break;
      case 9: key = dk::kTab; break;
      case 12: key = dk::kKeypad1 + 4; break;  // the keypad's 5 with Num Lock off
      case 13: key = dk::kReturn; break;
      case 16: key = dk::kLeftShift; break;
      case 17: key = dk::kLeftCtrl; break;
      case 18: key = dk::kLeftAlt; break;
      case 27: key = dk::kEscape; break;
      case 32: key = dk::kSpace; break;
      case 33: key = dk::kPageUp; break;
      case 34: key = dk::kPageDown; break;
      case 35: key = dk::kEnd; break;
      case 36: key = dk::kHome; break;
      case 37: key = dk::kLeft; break;
      case 38: key = dk::kUp; break;
      case 39: key = dk::kRight; break;
      case 40: key = dk::kDown; break;
      case 45: key = dk::kInsert; break;
      case 46: key = dk::kDelete; break;
      case 91: key = dk::kLeftGui; break;
      default: return 0;
    }
  }
  if (location == KeyLocation::kRight) {
    switch (key) {
      case dk::kLeftShift: return dk::kRightShift;
      case dk::kLeftCtrl: return dk::kRightCtrl;
      case dk::kLeftAlt: return dk::kRightAlt;
      case dk::kLeftGui: return dk::kRightGui;
      default: return key;
    }
  }
  if (location == KeyLocation::kNumpad) {
    // The keypad's keys with Num Lock off arrive as the keys they double as.
    if (key >= dk::k0 && key <= dk::k0 + 9) return key == dk::k0 ? dk::kKeypad0 : dk::kKeypad1 + (key - dk::k0 - 1);
    switch (key) {
      case dk::kInsert: return dk::kKeypad0;
      case dk::kEnd: return dk::kKeypad1;
      case dk::kDown: return dk::kKeypad1 + 1;
      case dk::kPageDown: return dk::kKeypad1 + 2;
      case dk::kLeft: return dk::kKeypad1 + 3;
      case dk::kRight: return dk::kKeypad1 + 5;
      case dk::kHome: return dk::kKeypad1 + 6;
      case dk::kUp: return dk::kKeypad1 + 7;
      case dk::kPageUp: return dk::kKeypad1 + 8;
      case dk::kReturn: return dk::kKeypadEnter;
      case dk::kDelete: return dk::kKeypadPeriod;
      default: return key;
    }
  }
  return key;
}

DesktopKeyboard::Outcome DesktopKeyboard::Key(int key, bool down, bool repeat, bool ctrl, bool alt) {
  Outcome out;
  const int vk = VirtualKey(key);
  if (vk == VK_CONTROL || vk == kVkAlt) {
    bool& held = vk == VK_CONTROL ? ctrlHeld_ : altHeld_;
    if (down) {
      if (repeat || held) return out;
      if (ctrlHeld_ || altHeld_) chorded_ = true;
      held = true;
      return out;
    }
    if (!held) return out;  // pressed before the window had the keyboard
    held = false;
    const bool alone = !chorded_;
    if (!ctrlHeld_ && !altHeld_) chorded_ = false;
    if (!alone) return out;
    out.count = 2;
    out.keys[0] = {true, vk};
    out.keys[1] = {false, vk};
    return out;
  }
  if (!down) {
    auto taken = std::find(shortcutKeys_.begin(), shortcutKeys_.end(), key);
    if (taken != shortcutKeys_.end()) {
      shortcutKeys_.erase(taken);
      return out;
    }
    if (key == dk::kF11) return out;
  } else {
    if (ctrlHeld_ || altHeld_) chorded_ = true;
    const bool fullscreen = key == dk::kF11 || (alt && (key == dk::kReturn || key == dk::kKeypadEnter));
    const bool about = ctrl && key == dk::kA;
    if (fullscreen || about || (ctrl && key == dk::kQ)) {
      if (std::find(shortcutKeys_.begin(), shortcutKeys_.end(), key) == shortcutKeys_.end())
        shortcutKeys_.push_back(key);
      if (repeat) return out;
      out.fullscreen = fullscreen;
      out.about = about;
      return out;
    }
  }
  if (vk < 0) return out;
  out.count = 1;
  out.keys[0] = {down, vk};
  return out;
}

void DesktopKeyboard::FocusLost() {
  ctrlHeld_ = altHeld_ = chorded_ = false;
  shortcutKeys_.clear();
}

int PadButtonKey(int button) {
  switch (button) {
    case pad_button::kDpadUp: return VK_UP;
    case pad_button::kDpadDown: return VK_DOWN;
    case pad_button::kDpadLeft: return VK_LEFT;
    case pad_button::kDpadRight: return VK_RIGHT;
    case pad_button::kA: return VK_APP1;  // bottom face button
    case pad_button::kB: return VK_APP2;  // right face button
    case pad_button::kX: return VK_APP3;  // left face button
    case pad_button::kStart: return VK_RETURN;
    default: break;
  }
  // Every other button (Y, Back, Guide, the shoulders, the stick clicks, paddles...) has a code of
  // its own above every keyboard key's, so that it can be bound as a custom key.
  if (button >= 0 && button < pad_button::kCount) return kPadKeyBase + button;
  return -1;
}

int StandardGamepadButton(int index) {
  // 0-3 the face buttons (bottom, right, left, top), 4-5 the shoulders, 6-7 the triggers, 8 Back,
  // 9 Start, 10-11 the stick clicks, 12-15 the d-pad (up, down, left, right), 16 the maker's button.
  static constexpr int kButtons[] = {
      pad_button::kA,        pad_button::kB,          pad_button::kX,          pad_button::kY,
      pad_button::kLeftShoulder, pad_button::kRightShoulder, -1,                -1,
      pad_button::kBack,     pad_button::kStart,      pad_button::kLeftStick,  pad_button::kRightStick,
      pad_button::kDpadUp,   pad_button::kDpadDown,   pad_button::kDpadLeft,   pad_button::kDpadRight,
      pad_button::kGuide};
  if (index < 0 || index >= static_cast<int>(sizeof kButtons / sizeof kButtons[0])) return -1;
  return kButtons[index];
}

// A stick counts as pressed past this deflection and as released below the lower one.
constexpr int kPressAt = 16000;
constexpr int kReleaseAt = 12000;

std::vector<PadKey> StickKeys::Move(int axis, int value) {
  std::vector<PadKey> keys;
  if (axis != 0 && axis != 1) return keys;
  // Slots: 0 up, 1 down for the Y axis; 2 left, 3 right for the X axis.
  const int negative = axis == 1 ? 0 : 2;
  static constexpr int kCodes[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
  for (int side = 0; side < 2; ++side) {
    const int slot = negative + side;
    const int deflection = side == 0 ? -value : value;
    const bool held = held_[slot] ? deflection > kReleaseAt : deflection > kPressAt;
    if (held != held_[slot]) {
      held_[slot] = held;
      keys.push_back({held, kCodes[slot]});
    }
  }
  return keys;
}
