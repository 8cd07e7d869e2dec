// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The computer opponent: a shallow search over capture counts.
#pragma once

#include <cstdint>

#include "game/state.h"

// A piece of the side to move that has at least one open direction.
struct MovablePiece {
  int32_t row;
  int32_t col;
  int32_t directionCount;  // 1-4
  int32_t directions[4];   // direction codes in the order found: up, down, left, right
  int32_t reach[4];        // empty cells in a row from the piece, indexed by direction code
};

// Depths the search uses: the computer's move, the reply, the computer's follow-up.
constexpr int32_t kSearchDepths = 3;
// A side never has more than 18 pieces in play; the lists have room for a whole board so that
// no position, however it was made, can overrun them.
constexpr int32_t kMaxMovable = kBoardSize * kBoardSize;

// Returned by depth 0 when SideToMove has no movable piece: nothing is written.
constexpr int32_t kNoMove = -1;
// The score of a depth whose side has no movable piece.
constexpr int32_t kNoMoveScore = -1000;

// One board per search depth (room for depths 0-4; 0-2 are used).
extern int32_t SearchBoards[5][kBoardSize][kBoardStride];
// The movable pieces of each depth, in scan order, and how many there are.
extern MovablePiece MoveLists[kSearchDepths][kMaxMovable];
extern int32_t MovableCount[kSearchDepths];
// How many times CountCaptures has run since the program started (read by the benchmark).
extern uint64_t CaptureCountCalls;

// Depth 0: writes the chosen move to SelectedRow/Col (start) and CursorRow/Col (destination)
// and returns 0, or returns kNoMove. Depths 1 and 2: the best capture count, or kNoMoveScore.
// While it searches, every depth shows the candidate it is scoring in those same fields, since
// CountCaptures reads the landing cell from the cursor; nothing is drawn meanwhile, and depth 0
// writes its choice last.
int32_t ChooseComputerMove(int32_t depth);
// The computer's move as the turn controller asks for it (depth 0): true with the move written
// to SelectedRow/Col and CursorRow/Col, false when SideToMove has no movable piece.
bool ChooseMove();
// Removes what the move that ended on the cursor captures on SearchBoards[depth]; returns the count.
int32_t CountCaptures(int32_t depth);
