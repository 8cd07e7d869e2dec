// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game screen: board, pieces, marks, cursor, status line, lost pieces and winner banner.
#pragma once

#include <cstdint>

// Board cells are 26 pixels apart; a piece is 24 pixels square.
constexpr int32_t CellSize = 26;
constexpr int32_t PieceSize = 24;

void RenderGameFrame();
void DrawGameScreen();

// True when a stylus position in screen pixels lies on the board's picture (not on the status
// line above it or the lost-piece rows below it).
bool OnBoard(int32_t x, int32_t y);
// The board cell under a stylus position. Positions off the board (a 240 x 320 screen reaches
// row 11 and column 9) are held to the nearest cell.
void NearestCell(int32_t x, int32_t y, int32_t* row, int32_t* col);
