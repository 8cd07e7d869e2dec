// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The computer's move: every move scored by its captures against the opponent's best reply.
#include "ai/search.h"

#include <cstring>

#include "device/device.h"

// One board per search depth: the parent position with the candidate being scored.
int32_t SearchBoards[5][kBoardSize][kBoardStride];
// The movable pieces of each depth, in scan order.
MovablePiece MoveLists[kSearchDepths][kMaxMovable];
// How many pieces each depth's list holds.
int32_t MovableCount[kSearchDepths];
// Capture counts made so far, for measuring the search.
uint64_t CaptureCountCalls;

namespace {

constexpr int32_t kStepRow[4] = {-1, 1, 0, 0};
constexpr int32_t kStepCol[4] = {0, 0, -1, 1};

struct Candidate {
  int32_t piece;
  int32_t slot;
  int32_t distance;
};

void CopyParentBoard(int32_t d) {
  const BoardRows& parent = d == 0 ? Board : SearchBoards[d - 1];
  std::memcpy(SearchBoards[d], parent, sizeof(BoardRows));
}

// Counts the empty cells from (row, col) outward in one direction, up to a piece or the edge.
int32_t Reach(const BoardRows& board, int32_t row, int32_t col, int32_t dir) {
  int32_t n = 0;
  int32_t r = row + kStepRow[dir];
  int32_t c = col + kStepCol[dir];
  while (r >= 0 && r < kBoardSize && c >= 0 && c < kBoardSize && board[r][c] == 0) {
    n++;
    r += kStepRow[dir];
    c += kStepCol[dir];
  }
  return n;
}

// Lists the pieces of SideToMove on SearchBoards[d] that can move, with their open directions
// tested in the order up, down, left, right.
void BuildMoveList(int32_t d) {
  const BoardRows& board = SearchBoards[d];
  int32_t count = 0;
  for (int32_t r = 0; r < kBoardSize; r++) {
    for (int32_t c = 0; c < kBoardSize; c++) {
      if (board[r][c] != SideToMove) continue;
      MovablePiece& p = MoveLists[d][count];
      p.row = r;
      p.col = c;
      p.directionCount = 0;
      for (int32_t dir = 0; dir < 4; dir++) {
        const int32_t n = Reach(board, r, c, dir);
        if (n == 0) continue;
        p.directions[p.directionCount++] = dir;
        p.reach[dir] = n;
      }
      if (p.directionCount > 0) count++;
    }
  }
  MovableCount[d] = count;
}

// Puts the candidate's start cell in the selection and its destination under the cursor.
void ShowCandidate(int32_t d, Candidate m) {
  const MovablePiece& p = MoveLists[d][m.piece];
  const int32_t dir = p.directions[m.slot];
  SelectedRow = p.row;
  SelectedCol = p.col;
  CursorRow = p.row + m.distance * kStepRow[dir];
  CursorCol = p.col + m.distance * kStepCol[dir];
}

// The score of the candidate just shown: its captures, and at depth 0 the reply and follow-up.
int32_t ScoreCandidate(int32_t d) {
  int32_t score = CountCaptures(d);
  if (d != 0) return score;
  SideToMove = -SideToMove;
  const int32_t reply = ChooseComputerMove(1);
  SideToMove = -SideToMove;
  score = 15 * score - 14 * reply;
  if (DifficultyLevel > 0) {
    const int32_t follow = ChooseComputerMove(2);
    if (follow > 0) score += follow;
  }
  return score;
}

// Easy and Medium now and then play a uniformly drawn move instead of the best one.
void MaybeRandomMove(Candidate* best) {
  const int32_t level = DifficultyLevel;
  if (!((level == 0 && RuntimeRand() % 5 == 0) || (level == 1 && RuntimeRand() % 10 == 0))) return;
  best->piece = RuntimeRand() % MovableCount[0];
  const MovablePiece& p = MoveLists[0][best->piece];
  best->slot = RuntimeRand() % p.directionCount;
  best->distance = 1 + RuntimeRand() % p.reach[p.directions[best->slot]];
}

}  // namespace

int32_t CountCaptures(int32_t depth) {
  CaptureCountCalls++;
  if (depth < 0 || depth >= 5) return 0;
  return TakeEnclosedPieces(SearchBoards[depth], CursorRow, CursorCol, SideToMove, nullptr);
}

int32_t ChooseComputerMove(int32_t d) {
  if (d < 0 || d >= kSearchDepths) return kNoMoveScore;
  CopyParentBoard(d);
  BuildMoveList(d);
  if (MovableCount[d] == 0) return d == 0 ? kNoMove : kNoMoveScore;

  int32_t best = kNoMoveScore;
  Candidate chosen = {0, 0, 1};
  BoardRows& board = SearchBoards[d];
  for (int32_t i = 0; i < MovableCount[d]; i++) {
    const MovablePiece& p = MoveLists[d][i];
    for (int32_t slot = 0; slot < p.directionCount; slot++) {
      for (int32_t dist = 1; dist <= p.reach[p.directions[slot]]; dist++) {
        const Candidate m = {i, slot, dist};
        ShowCandidate(d, m);
        const int32_t toRow = CursorRow;
        const int32_t toCol = CursorCol;
        CopyParentBoard(d);
        board[toRow][toCol] = SideToMove;
        board[p.row][p.col] = 0;
        const int32_t score = ScoreCandidate(d);
        if (score > best || (score == best && RuntimeRand() % 40 == 0)) {
          chosen = m;
          best = score;
        }
        // The deeper searches have moved the cursor, so the undo uses the cells kept here. The
        // captured pieces stay off: the next candidate starts from a fresh copy, and the
        // follow-up search reads the reply board exactly as its last reply left it.
        board[toRow][toCol] = 0;
        board[p.row][p.col] = SideToMove;
      }
    }
  }
  if (d > 0) return best;
  MaybeRandomMove(&chosen);
  ShowCandidate(0, chosen);
  return 0;
}

bool ChooseMove() { return ChooseComputerMove(0) != kNoMove; }
