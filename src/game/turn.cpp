// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The turn controller: one game frame per tick, the player's requests, the stylus on board cells.
#include "game/turn.h"

#include "game/state.h"
#include "device/device.h"

// The Play action is pending (key, stylus down or stylus up).
int32_t ActionRequest;
// A direction key is held; cleared once its step or jump is made, or when the key goes up.
int32_t HeldUp;
int32_t HeldDown;
int32_t HeldLeft;
int32_t HeldRight;
// Milliseconds since the current blink second began.
uint32_t BlinkPhase;
// Tick count at which the current blink second began.
uint32_t SecondMark;

namespace {

void UpdateBlinkClock() {
  const uint32_t now = GetTickCount();
  BlinkPhase = now - SecondMark;
  if (BlinkPhase > 1000) SecondMark = GetTickCount();
}

// Lets the computer answer; with no movable piece of its own it passes and the board stays.
void ComputerMove(ChooseMoveNow chooseMove, MoveMadeNow moveMade) {
  if (chooseMove()) {
    Board[SelectedRow][SelectedCol] = 0;
    Board[CursorRow][CursorCol] = SideToMove;
    ResolveCaptures();
  }
  SideToMove = -ComputerSide;
  if (moveMade) moveMade();
}

// Lift, put back or place, for the cell under the cursor.
void DoAction(DrawFrameNow drawFrame, ChooseMoveNow chooseMove, MoveMadeNow moveMade) {
  const int32_t r = CursorRow;
  const int32_t c = CursorCol;
  const int32_t s = SideToMove;
  if (Board[r][c] != s && PieceSelected == 0) return;
  // The friend's side is moved on the friend's device.
  if (PieceSelected == 0 && OnlySide != 0 && s != OnlySide) return;
  PieceSelected = 1 - PieceSelected;
  if (PieceSelected == 1) {
    SelectedRow = r;
    SelectedCol = c;
    Board[r][c] = 0;
    return;
  }
  Board[r][c] = s;
  if (r == SelectedRow && c == SelectedCol) return;
  ResolveCaptures();
  SideToMove = -s;
  // The move and its captures are on the screen before the computer starts thinking.
  drawFrame();
  // Kept before the computer starts thinking: an end during its search loses only its answer.
  if (moveMade) moveMade();
  if (GameMode == 0 && SideToMove == ComputerSide) ComputerMove(chooseMove, moveMade);
}

bool IsEmpty(int32_t r, int32_t c) { return Board[r][c] == 0; }

// Steps of a lifted piece: one cell along its own row or column, onto empty cells only. A
// blocked step keeps its flag, so it is taken as soon as the way clears while the key is held.
void StepLiftedPiece() {
  if (HeldUp && CursorRow > 0 && IsEmpty(CursorRow - 1, SelectedCol)) {
    CursorRow--;
    CursorCol = SelectedCol;
    HeldUp = 0;
  }
  if (HeldDown && CursorRow < kBoardSize - 1 && IsEmpty(CursorRow + 1, SelectedCol)) {
    CursorRow++;
    CursorCol = SelectedCol;
    HeldDown = 0;
  }
  if (HeldLeft && CursorCol > 0 && IsEmpty(SelectedRow, CursorCol - 1)) {
    CursorCol--;
    CursorRow = SelectedRow;
    HeldLeft = 0;
  }
  if (HeldRight && CursorCol < kBoardSize - 1 && IsEmpty(SelectedRow, CursorCol + 1)) {
    CursorCol++;
    CursorRow = SelectedRow;
    HeldRight = 0;
  }
}

// Jumps the cursor to the nearest piece of the side to move beyond it in direction dir,
// measured from the cell next to the cursor; among equally near pieces the last in scan
// order wins. Without a candidate the cursor stays.
void JumpCursor(int32_t dir) {
  const int32_t refRow = CursorRow + (dir == kDirUp ? -1 : dir == kDirDown ? 1 : 0);
  const int32_t refCol = CursorCol + (dir == kDirLeft ? -1 : dir == kDirRight ? 1 : 0);
  int32_t bestRow = -1;
  int32_t bestCol = -1;
  int32_t bestDist = 0;
  for (int32_t r = 0; r < kBoardSize; r++) {
    for (int32_t c = 0; c < kBoardSize; c++) {
      if (Board[r][c] != SideToMove) continue;
      const bool beyond = (dir == kDirUp && r < CursorRow) || (dir == kDirDown && r > CursorRow) ||
                          (dir == kDirLeft && c < CursorCol) || (dir == kDirRight && c > CursorCol);
      if (!beyond) continue;
      const int32_t dist = (r - refRow) * (r - refRow) + (c - refCol) * (c - refCol);
      if (bestRow < 0 || dist <= bestDist) {
        bestRow = r;
        bestCol = c;
        bestDist = dist;
      }
    }
  }
  if (bestRow < 0) return;
  CursorRow = bestRow;
  CursorCol = bestCol;
}

void JumpIfHeld(int32_t* held, int32_t dir) {
  if (!*held) return;
  JumpCursor(dir);
  *held = 0;
}

// True when every cell strictly between (r, c) and the lifted piece's home on their common
// line is empty.
bool ClearToHome(int32_t r, int32_t c) {
  if (r == SelectedRow) {
    const int32_t lo = c < SelectedCol ? c : SelectedCol;
    const int32_t hi = c < SelectedCol ? SelectedCol : c;
    for (int32_t k = lo + 1; k < hi; k++)
      if (!IsEmpty(r, k)) return false;
    return true;
  }
  const int32_t lo = r < SelectedRow ? r : SelectedRow;
  const int32_t hi = r < SelectedRow ? SelectedRow : r;
  for (int32_t k = lo + 1; k < hi; k++)
    if (!IsEmpty(k, c)) return false;
  return true;
}

// Puts the cursor on the legal destination of the lifted piece nearest to the target cell
// (the last such cell in scan order on a tie). The home cell always qualifies.
void ReachToward(int32_t tr, int32_t tc) {
  int32_t bestRow = SelectedRow;
  int32_t bestCol = SelectedCol;
  int32_t bestDist = -1;
  for (int32_t r = 0; r < kBoardSize; r++) {
    for (int32_t c = 0; c < kBoardSize; c++) {
      if (!IsEmpty(r, c) || (r != SelectedRow && c != SelectedCol) || !ClearToHome(r, c)) continue;
      const int32_t dist = (c - tc) * (c - tc) + (r - tr) * (r - tr);
      if (bestDist < 0 || dist <= bestDist) {
        bestRow = r;
        bestCol = c;
        bestDist = dist;
      }
    }
  }
  CursorRow = bestRow;
  CursorCol = bestCol;
}

void FollowStylus(int32_t row, int32_t col) {
  CursorRow = row;
  CursorCol = col;
  if (PieceSelected == 1) ReachToward(row, col);
}

}  // namespace

void GameTick(DrawFrameNow drawFrame, ChooseMoveNow chooseMove, MoveMadeNow moveMade) {
  UpdateBlinkClock();
  if (ActionRequest == 1) DoAction(drawFrame, chooseMove, moveMade);
  ActionRequest = 0;
  if (PieceSelected == 1) {
    StepLiftedPiece();
  } else {
    JumpIfHeld(&HeldUp, kDirUp);
    JumpIfHeld(&HeldDown, kDirDown);
    JumpIfHeld(&HeldLeft, kDirLeft);
    JumpIfHeld(&HeldRight, kDirRight);
  }
  drawFrame();
}

void StylusDown(int32_t row, int32_t col) {
  FollowStylus(row, col);
  ActionRequest = 1;
}

void StylusMoved(int32_t row, int32_t col) { FollowStylus(row, col); }

void StylusUp() { ActionRequest = 1; }

void AnswerIfComputersTurn(ChooseMoveNow chooseMove) {
  if (GameMode == 0 && SideToMove == ComputerSide) ComputerMove(chooseMove, nullptr);
}
