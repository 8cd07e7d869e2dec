// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The shared state of a game: the board, the sides, the counters, the marks, cursor and selection.
#pragma once

#include <cstdint>

constexpr int32_t kBlack = -1;
constexpr int32_t kWhite = 1;
constexpr int32_t kNone = -10;  // no key, no start cell
constexpr int kBoardSize = 9;
constexpr int kBoardStride = 30;  // columns 9-29 of a row are never written and read as empty

// Direction codes of a step or a move: up, down, left, right.
constexpr int32_t kDirUp = 0;
constexpr int32_t kDirDown = 1;
constexpr int32_t kDirLeft = 2;
constexpr int32_t kDirRight = 3;

using BoardRows = int32_t[kBoardSize][kBoardStride];
using MarkRows = int32_t[kBoardSize][10];

// The cells: 0 empty, -1 Black, +1 White; rows 0-8, columns 0-8.
extern int32_t Board[kBoardSize][kBoardStride];
// The side whose turn it is.
extern int32_t SideToMove;
// The side the computer plays in a one-player game.
extern int32_t ComputerSide;
// Pieces left per side, indexed by side + 1 (the middle entry is unused).
extern int32_t PieceCount[3];
// 1 on each cell emptied by the most recent captures.
extern int32_t CaptureMarks[kBoardSize][10];
// The cell under the cursor.
extern int32_t CursorRow;
extern int32_t CursorCol;
// The lifted piece's home cell, or the cell the last move started from.
extern int32_t SelectedRow;
extern int32_t SelectedCol;
// 1 while a piece is lifted off the board.
extern int32_t PieceSelected;
// 0 one player against the computer, 1 two players.
extern int32_t GameMode;
// 0 = 18 pieces a side, 1 = 9 pieces a side.
extern int32_t PiecesOption;
// 0 Easy, 1 Medium, 2 Difficult.
extern int32_t DifficultyLevel;
// 0: the pieces of the side to move may be lifted, as in any game on one device. A side (kBlack or
// kWhite): only that side's pieces, in a game with a friend who moves the other side elsewhere.
extern int32_t OnlySide;

// Sets up the starting position for PiecesOption; keeps the cursor and SelectedRow.
void NewGame();
// Takes every enemy piece enclosed by the piece just moved to the cursor cell by SideToMove.
void ResolveCaptures();
// The capture rule on any board: removes every piece of -side that the piece of `side` just
// moved to (row, col) encloses, sets its flag in `marks` when marks is not null, and returns
// how many were taken. Marks are only set, never cleared.
int32_t TakeEnclosedPieces(BoardRows& board, int32_t row, int32_t col, int32_t side, MarkRows* marks);
