// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The keys' help, for the desktop's About box and the page's help.
#include "backends/key_help.h"

#include "backends/keys.h"
#include "device/device.h"
#include "device/hooks.h"

namespace {

// The Alt key's virtual-key code.
constexpr int kVkAlt = 0x12;

// A name followed by a number ("F5", "key 146").
std::string Numbered(const char* name, int n) {
  std::string text(name);
  text += std::to_string(n);
  return text;
}

// A key code in the desktop's words, for the About box.
std::string KeyInWords(int vk) {
  // These names mirror VirtualKey in keys.cpp: Space and Z both arrive as VK_APP1, so one code
  // needs both names. A key moved to another role there needs its wording changed here too.
  switch (vk) {
    case VK_UP: return "Up arrow";
    case VK_DOWN: return "Down arrow";
    case VK_LEFT: return "Left arrow";
    case VK_RIGHT: return "Right arrow";
    case VK_RETURN: return "Return";
    case VK_APP1: return "Space or Z";
    case VK_APP2: return "X";
    case VK_APP3: return "C";
    case VK_ESCAPE: return "Escape";
    case 0x08: return "Backspace";
    case 0x09: return "Tab";
    case VK_SHIFT: return "Shift";
    case VK_CONTROL: return "Ctrl";
    case kVkAlt: return "Alt";
    case VK_LWIN: return "left Super";
    case 0x5C: return "right Super";
    case 0x21: return "Page Up";
    case 0x22: return "Page Down";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x2D: return "Insert";
    case 0x2E: return "Delete";
    default: break;
  }
  // Letters and digits have their upper-case ASCII character as key code, so 0x51 reads "Q".
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  // F1 to F12 run from 0x70, so 0x7B gives 0x7B - 0x70 + 1 = 12, "F12".
  if (vk >= 0x70 && vk <= 0x7B) return Numbered("F", vk - 0x70 + 1);
  if (vk >= 0x60 && vk <= 0x69) return Numbered("keypad ", vk - 0x60);
  // PadButtonKey adds the button's number to kPadKeyBase, so 0x203 reads "controller button 3".
  // Without this test it would fall through to "key 515". The d-pad, Start and three of the face
  // buttons share keyboard codes and so get the names above.
  if (vk >= kPadKeyBase) return Numbered("controller button ", vk - kPadKeyBase);
  // VirtualKey and PadButtonKey answer -1 when there is no key.
  if (vk < 0) return "none";
  return Numbered("key ", vk);
}

}  // namespace

// The array parameter is only a pointer, so the caller must supply six readable codes; the size is
// not checked.
std::vector<KeyHelpSection> KeyHelp(const int bound[6]) {
  // Role i labels bound[i], so this order must match the defaults in KeyHelpAsBound.
  static const char* const kRoles[6] = {"Left", "Right", "Up", "Down", "Play, to lift and place a piece",
                                        "Exit, to leave the game"};
  std::vector<KeyHelpRow> yours;
  for (int i = 0; i < 6; ++i) yours.push_back({kRoles[i], KeyInWords(bound[i])});
  return {
      {"keyboard",
       "Keyboard",
       {{"Arrow keys", "move the highlight, or the cursor in a game"},
        {"Space or Z (the handheld's A), X (B), C (C), Return (Start)", "choose; X leaves a game"},
        {"Escape", "back to the main page"},
        {"F11 or Alt+Enter", "full screen"},
        {"Ctrl+A", "the About box, with all the keys"}}},
      {"yours", "Your keys in a game (Setting, Controls; the arrow keys move in any case)", std::move(yours)},
      {"controller",
       "Game controller",
       {{"D-pad or left stick", "the arrow keys"},
        {"Bottom face button", "A, right: B, left: C; Start: Start"},
        {"", "Every other button can be bound as one of your keys"}}},
      {"stylus",
       "Mouse or touch screen: the stylus",
       {{"", "Tap an entry to choose it. Press on a piece to lift it, drag it along its row or column, "
             "let go to place it."}}},
      {"binding",
       "Setting, Controls: choose your own Left, Right, Up, Down, Play and Exit keys or buttons. Ctrl "
       "and Alt count as a key when let go with no other key pressed meanwhile.",
       {}},
  };
}

std::vector<KeyHelpSection> KeyHelpAsBound() {
  // Starting values in kRoles order. They stand when no query is installed; otherwise the query
  // writes over them in place.
  int keys[6] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_APP1, VK_ESCAPE};
  if (BoundKeysQuery query = CurrentBoundKeysQuery()) query(keys);
  return KeyHelp(keys);
}
