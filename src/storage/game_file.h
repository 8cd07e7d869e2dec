// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// game.dat: a game in progress, kept when the program ends while it runs and read at the next start.
#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"

// One game as it is kept: nothing in it is read from or written to the running game.
struct KeptGame {
  int32_t board[kBoardSize][kBoardSize] = {};  // 0 empty, kBlack, kWhite
  int32_t sideToMove = kBlack;
  int32_t blackCount = 0;
  int32_t whiteCount = 0;
  int32_t gameMode = 0;         // 0 one player, 1 two players
  int32_t level = 0;            // 0-2
  int32_t piecesOption = 1;     // 0 = 18 pieces a side, 1 = 9
  int32_t cursorRow = 8;
  int32_t cursorCol = 0;
  int32_t menuPage = 1;         // the page and entry the game was started from
  int32_t menuItem = 0;
};

// The file's text: one line of fixed length, version tag first, ending in a line end. For example
//   oxtavel-game-1 side:B black:09 white:08 players:1 level:0 pieces:1 cursor:4,0 from:1,0
//   board:WWWWWWW.W/.......W./.../BBBBBBBBB   (on the same line: nine rows of . B W, / apart)
std::string KeptGameText(const KeptGame& game);
// Reads the text strictly: the exact length and characters of the format, each value within what a
// game can hold (a side that is not one of the two, counts that disagree with the board or exceed
// the pieces a side starts with, a side with no pieces at all, a page and entry no game starts
// from). The line end is optional (a script's `game` line holds the text without it). False, with
// *why saying what is wrong, when the text is not a game: a newer version's text, a byte-order
// mark, CR LF line ends and spaces after the board are named as such before any length is checked.
bool ParseKeptGame(const std::string& text, KeptGame* game, std::string* why);
// The longest text ParseKeptGame accepts, line end included; a reader need not look further.
size_t KeptGameTextSize();
