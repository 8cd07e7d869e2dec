// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The keys' help: every way to play the game, the one table that the desktop's About box and the
// page's help and About box are made from.
#pragma once

#include <string>
#include <vector>

// One line of the keys' help: the keys (or controller buttons) and what they do; keys "" for a line
// that only says something.
struct KeyHelpRow {
  std::string keys;
  std::string does;
};
// A heading of the keys' help and its lines.
struct KeyHelpSection {
  std::string kind;  // what it is about, for the page to choose by: keyboard, yours, controller, stylus, binding
  std::string title;
  std::vector<KeyHelpRow> rows;
};
// Every way to play the game, as the About box lists it: the keyboard, the player's own keys (the
// six bound keys in the order Left, Right, Up, Down, Play, Exit, named in the desktop's words), the
// controller, the stylus and how to bind keys.
std::vector<KeyHelpSection> KeyHelp(const int bound[6]);
// The same with the player's keys as the game has them bound now: the About box's, and the page's
// help (backends/web/).
std::vector<KeyHelpSection> KeyHelpAsBound();
