// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The capture rule: lines closed by the mover along rows, columns and diagonals, and the corners.
#include "game/state.h"

namespace {

struct Step {
  int32_t dr;
  int32_t dc;
};

// Right, left, down, up, down-right, up-right, up-left, down-left. The rays lie on disjoint
// cells, so the order never changes what is taken.
constexpr Step kRays[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// A corner and its two orthogonal neighbours, one on the corner's row and one on its column.
struct Corner {
  int32_t row, col;
  int32_t rowNeighbourCol;  // (row, rowNeighbourCol)
  int32_t colNeighbourRow;  // (colNeighbourRow, col)
};

constexpr Corner kCorners[4] = {{0, 0, 1, 1}, {8, 8, 7, 7}, {8, 0, 1, 7}, {0, 8, 7, 1}};

bool OnBoard(int32_t r, int32_t c) { return r >= 0 && r < kBoardSize && c >= 0 && c < kBoardSize; }

void Take(BoardRows& board, int32_t r, int32_t c, MarkRows* marks) {
  board[r][c] = 0;
  if (marks != nullptr) (*marks)[r][c] = 1;
}

// Walks one ray from the moved piece; the run of enemies is taken only when a piece of the
// mover closes it. An empty cell or the edge ends the run with nothing taken.
int32_t TakeRay(BoardRows& board, int32_t r, int32_t c, int32_t side, Step step, MarkRows* marks) {
  int32_t k = 1;
  while (true) {
    const int32_t rr = r + k * step.dr;
    const int32_t cc = c + k * step.dc;
    if (!OnBoard(rr, cc) || board[rr][cc] == 0) return 0;
    if (board[rr][cc] == side) break;
    k++;
  }
  for (int32_t j = 1; j < k; j++) Take(board, r + j * step.dr, c + j * step.dc, marks);
  return k - 1;
}

// A corner piece can never stand between two cells of a line, so it falls only when the mover
// holds both its neighbours and has just moved onto one of them.
int32_t TakeCorner(BoardRows& board, int32_t r, int32_t c, int32_t side, const Corner& k, MarkRows* marks) {
  const bool onRowNeighbour = r == k.row && c == k.rowNeighbourCol;
  const bool onColNeighbour = r == k.colNeighbourRow && c == k.col;
  if (!onRowNeighbour && !onColNeighbour) return 0;
  const int32_t other = onRowNeighbour ? board[k.colNeighbourRow][k.col] : board[k.row][k.rowNeighbourCol];
  if (other != side || board[k.row][k.col] != -side) return 0;
  Take(board, k.row, k.col, marks);
  return 1;
}

}  // namespace

int32_t TakeEnclosedPieces(BoardRows& board, int32_t row, int32_t col, int32_t side, MarkRows* marks) {
  if (!OnBoard(row, col)) return 0;
  int32_t taken = 0;
  for (const Step& step : kRays) taken += TakeRay(board, row, col, side, step, marks);
  for (const Corner& corner : kCorners) taken += TakeCorner(board, row, col, side, corner, marks);
  return taken;
}

void ResolveCaptures() {
  for (auto& markRow : CaptureMarks)
    for (int32_t& mark : markRow) mark = 0;
  const int32_t s = SideToMove;
  PieceCount[-s + 1] -= TakeEnclosedPieces(Board, CursorRow, CursorCol, s, &CaptureMarks);
}
