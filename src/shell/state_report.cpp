// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game's state as one line of JSON, printed by the replay script's `state` command.
#include "shell/state_report.h"

#include "game/state.h"
#include "screens/menu.h"
#include "shell/input.h"
#include "shell/shell.h"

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
  pair("count", PieceCount[0], PieceCount[2]);
  pair("cursor", CursorRow, CursorCol);
  pair("selected", SelectedRow, SelectedCol);
  num("lifted", PieceSelected);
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
  const int16_t keys[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
  for (int i = 0; i < 6; ++i) {
    if (i) s += ',';
    s += std::to_string(keys[i]);
  }
  s += "]}";
  return s;
}
