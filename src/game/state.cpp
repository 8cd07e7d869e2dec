// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game state with its program-start values, and NewGame, which sets up the starting position.
#include "game/state.h"

// The cells, row 0 at the top; columns 9-29 of each row stay 0.
int32_t Board[kBoardSize][kBoardStride];
// The side whose turn it is; Black moves first.
int32_t SideToMove = kBlack;
// The side the computer plays in a one-player game.
int32_t ComputerSide = kWhite;
// Pieces left per side, indexed by side + 1.
int32_t PieceCount[3];
// 1 on each cell emptied by the most recent captures.
int32_t CaptureMarks[kBoardSize][10];
// The cell under the cursor; it survives from one game to the next.
int32_t CursorRow = 8;
int32_t CursorCol = 0;
// The lifted piece's home cell, or where the last move started.
int32_t SelectedRow = 8;
int32_t SelectedCol = 0;
// 1 while a piece is lifted off the board and travels with the cursor.
int32_t PieceSelected = 0;
// 0 one player against the computer, 1 two players on one device.
int32_t GameMode = 0;
// 0 = 18 pieces a side, 1 = 9 pieces a side.
int32_t PiecesOption = 1;
// 0 Easy, 1 Medium, 2 Difficult.
int32_t DifficultyLevel = 0;
// Either side on this device, until a game with a friend elsewhere says otherwise.
int32_t OnlySide = 0;

void NewGame() {
  // A damaged settings file can hold any value here; anything but 0 plays with 9 pieces,
  // so that the counters always match the pieces on the board.
  const bool eighteen = PiecesOption == 0;
  for (int r = 0; r < kBoardSize; r++) {
    for (int c = 0; c < kBoardSize; c++) CaptureMarks[r][c] = 0;
    for (int c = 0; c < kBoardSize; c++) {
      Board[r][c] = 0;
      if (r == 0) Board[r][c] = kWhite;
      if (r == 8) Board[r][c] = kBlack;
      if (r == 1 && eighteen) Board[r][c] = kWhite;
      if (r == 7 && eighteen) Board[r][c] = kBlack;
    }
  }
  const int32_t pieces = eighteen ? 18 : 9;
  PieceCount[kBlack + 1] = pieces;
  PieceCount[kWhite + 1] = pieces;
  SideToMove = kBlack;
  ComputerSide = kWhite;
  SelectedCol = kNone;
  PieceSelected = 0;
}
