// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game's state as one line of JSON, printed by the replay script's `state` command.
#include "shell/state_report.h"

#include "game/state.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "storage/custom_keys.h"

// Appends the current game variables to one string and changes none of them. The helpers share
// that string by reference; num and pair each leave a trailing comma, so another member must
// follow them, as board does.
std::string GameStateJson() {
  std::string s = "{";
  auto name = [&](const char* key) {
    s += '"';
    s += key;
    s += "\":";
  };
  auto num = [&](const char* key, long v) {
    name(key);
    s += std::to_string(v);
    s += ',';
  };
  auto pair = [&](const char* key, long a, long b) {
    name(key);
    s += '[';
    s += std::to_string(a);
    s += ',';
    s += std::to_string(b);
    s += "],";
  };
  num("inMenu", InMenu);
  num("bindingMode", BindingMode);
  num("page", MenuPage);
  num("item", MenuItem);
  num("mode", GameMode);
  num("level", DifficultyLevel);
  num("pieces", PiecesOption);
  num("side", SideToMove);
  // PieceCount is indexed by side value plus one, so these are sides -1 and 1.
  pair("count", PieceCount[0], PieceCount[2]);
  pair("cursor", CursorRow, CursorCol);
  pair("selected", SelectedRow, SelectedCol);
  num("lifted", PieceSelected);
  // Written as Board stands: a lifted piece is not put back on its home cell, unlike in the kept
  // game.
  s += "\"board\":[";
  for (int r = 0; r < kBoardSize; ++r) {
    s += r ? ",\"" : "\"";
    for (int c = 0; c < kBoardSize; ++c) s += Board[r][c] == kBlack ? 'B' : Board[r][c] == kWhite ? 'W' : '.';
    s += "\"";
  }
  s += "],\"marks\":[";
  for (int r = 0; r < kBoardSize; ++r) {
    s += r ? ",\"" : "\"";
    for (int c = 0; c < kBoardSize; ++c) s += CaptureMarks[r][c] ? '1' : '0';
    s += "\"";
  }
  s += "],\"keys\":[";
  for (int i = 0; i < kCustomKeyCount; ++i) {
    if (i) s += ',';
    // The entries are pointers, so a rebound key shows its current value.
    s += std::to_string(*CustomKeys[i]);
  }
  s += "]}";
  return s;
}
