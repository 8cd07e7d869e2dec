// The computer opponent: a shallow search over capture counts.
#pragma once

#include <cstdint>

#include "game/state.h"

struct MovablePiece {
  int32_t row;
  int32_t col;
  int32_t directionCount;
  int32_t directions[4];
  int32_t reach[4];
};

// One board per search depth (room for depths 0-4; 0-2 are used).
extern int32_t SearchBoards[5][kBoardSize][kBoardStride];

// Returned by depth 0 when SideToMove has no movable piece: nothing is written.
constexpr int32_t kNoMove = -1;

// Depth 0: writes the chosen move to SelectedRow/Col (start) and CursorRow/Col (destination)
// and returns 0, or returns kNoMove. Depths 1 and 2: the best capture count, or -1000.
int32_t ChooseComputerMove(int32_t depth);
// Removes what the move that ended on the cursor captures on SearchBoards[depth]; returns the count.
int32_t CountCaptures(int32_t depth);
