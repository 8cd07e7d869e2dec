// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The desktop's keys and controllers as the handheld's key codes, for the window (backends/sdl/)
// and the page (backends/web/) alike: a key or a button gives the game the same code whichever
// back end it reaches, so the keys a player has bound keep working in both. The desktop's key
// codes are SDL's numbers, written here as numbers so that the page needs no SDL header.
#pragma once

#include <vector>

// The desktop's key codes (SDL 2's SDL_Keycode values) that the game gives a meaning to. A key
// that stands for a character is that character; the others are their scancode with bit 30 set.
namespace desktop_key {
constexpr int kScancodeBit = 1 << 30;
constexpr int kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32, kDelete = 127;
constexpr int k0 = '0', kA = 'a', kC = 'c', kQ = 'q', kX = 'x', kZ = 'z';
constexpr int kF1 = kScancodeBit | 58, kF11 = kScancodeBit | 68, kF12 = kScancodeBit | 69;
constexpr int kInsert = kScancodeBit | 73, kHome = kScancodeBit | 74, kPageUp = kScancodeBit | 75;
constexpr int kEnd = kScancodeBit | 77, kPageDown = kScancodeBit | 78;
constexpr int kRight = kScancodeBit | 79, kLeft = kScancodeBit | 80, kDown = kScancodeBit | 81, kUp = kScancodeBit | 82;
constexpr int kKeypadEnter = kScancodeBit | 88, kKeypad1 = kScancodeBit | 89, kKeypad0 = kScancodeBit | 98;
constexpr int kKeypadPeriod = kScancodeBit | 99;
constexpr int kLeftCtrl = kScancodeBit | 224, kLeftShift = kScancodeBit | 225, kLeftAlt = kScancodeBit | 226;
constexpr int kLeftGui = kScancodeBit | 227, kRightCtrl = kScancodeBit | 228, kRightShift = kScancodeBit | 229;
constexpr int kRightAlt = kScancodeBit | 230, kRightGui = kScancodeBit | 231;
}  // namespace desktop_key

// The handheld's virtual-key code a desktop key arrives as; -1 for none.
int VirtualKey(int desktopKey);

// Where a browser's keyboard event says the key lies (KeyboardEvent.location).
enum class KeyLocation { kStandard = 0, kLeft = 1, kRight = 2, kNumpad = 3 };
// The desktop key a browser's key event stands for, from its KeyboardEvent.keyCode and location,
// as SDL's browser port has always made it (so the keys bound in a browser before keep their
// codes): letters and digits by the layout's own keyCode, the right-hand modifiers and the keypad
// by their location. 0 for a key the game has no use for.
int BrowserDesktopKey(int keyCode, KeyLocation location);

// The Ctrl and Alt rules and the port's own shortcuts (F11, Alt+Enter, Ctrl+A, and Ctrl+Q, which the
// handheld's table held), for both back ends' keyboards. The shortcuts act in the back end and never
// reach the game, nor do their keys' releases. Ctrl and Alt are held back until they are let go:
// with no other key pressed meanwhile they reach the game then, pressed and released, so that
// either can still be bound alone; used with another key they never reach it (Ctrl+A does not bind
// Ctrl on the Controls screen).
class DesktopKeyboard {
 public:
  // What one key event comes to.
  struct Outcome {
    bool fullscreen = false;  // the player's full-screen shortcut
    bool about = false;       // Ctrl+A: the About box
    // The key messages to post, in order (down, then up for a lone Ctrl or Alt).
    int count = 0;
    struct {
      bool down;
      int vk;
    } keys[2] = {};
  };
  // A key pressed (down) or let go, with the modifiers held as it came.
  Outcome Key(int desktopKey, bool down, bool repeat, bool ctrl, bool alt);
  // Another input came (a page's button): a held Ctrl or Alt no longer stands alone.
  void OtherInput() {
    if (ctrlHeld_ || altHeld_) chorded_ = true;
  }
  // The keyboard went to another window: keys let go there are never seen, so start afresh.
  void FocusLost();

 private:
  bool ctrlHeld_ = false;
  bool altHeld_ = false;
  // Another key was pressed while Ctrl or Alt was held.
  bool chorded_ = false;
  // Keys pressed as part of a shortcut, whose releases the game does not see.
  std::vector<int> shortcutKeys_;
};

// A controller's button or stick direction going down or up, as the handheld's key code.
struct PadKey {
  bool down;
  int key;
};

// The codes of the controller buttons that are none of the handheld's: the button's number
// above this base. Keyboard keys all have codes below 0x100, and a key file stores codes up to 899.
constexpr int kPadKeyBase = 0x200;

// A controller's buttons by SDL 2's numbers (SDL_GameControllerButton), laid out by position: the
// bottom face button is A on every pad, as the handheld's main button sat under the thumb.
namespace pad_button {
constexpr int kA = 0, kB = 1, kX = 2, kY = 3, kBack = 4, kGuide = 5, kStart = 6, kLeftStick = 7, kRightStick = 8;
constexpr int kLeftShoulder = 9, kRightShoulder = 10, kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;
constexpr int kCount = 21;  // with the misc button, four paddles and the touchpad
}  // namespace pad_button

// The key a controller button stands for, or -1: d-pad the directions, the face buttons A, B
// and C, Start is Start; every other button has a code of its own, for binding.
int PadButtonKey(int button);
// The button of a browser's gamepad in the standard layout (Gamepad.buttons[index]) by SDL's
// number, as SDL's browser port maps it; -1 for the triggers, which are no buttons there.
int StandardGamepadButton(int index);

// The left stick as the four directions, with hysteresis: pressed past one deflection, released
// below a lower one, so that a stick resting near the threshold does not chatter. Values run
// from -32768 to 32767 (SDL's scale); axis 0 is across, 1 is up and down.
class StickKeys {
 public:
  std::vector<PadKey> Move(int axis, int value);

 private:
  // Up, down, left, right.
  bool held_[4] = {false, false, false, false};
};
