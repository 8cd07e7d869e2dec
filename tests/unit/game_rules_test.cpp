// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The starting position and the capture rule.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "game/state.h"
#include "test_support.h"

namespace {

// Exercises two operations on the global game state: setting up a new game and removing the pieces
// a move encloses. The tests write the shared globals directly, call one function without
// arguments and read the same globals back. The capture test is driven by a table: it loads a
// case's position, points the cursor at the moved piece, and compares the board with the expected
// one as text, so a mismatch prints as a picture of nine rows. The globals outlive each test, so a
// test must set those its result depends on before the call.
std::string BoardText() {
  std::string s;
  for (int r = 0; r < kBoardSize; r++) {
    // Only the nine playing columns are printed, to match the nine characters of a table row; the
    // padding up to kBoardStride is left out.
    for (int c = 0; c < kBoardSize; c++) s += Board[r][c] == kBlack ? 'B' : Board[r][c] == kWhite ? 'W' : '.';
    s += '\n';
  }
  return s;
}

// Gives a table position the same shape as BoardText, with a newline after every row including the
// last, so the two strings can be compared directly.
std::string Text(const Rows& rows) {
  std::string s;
  // The inner += returns s itself, so the newline is appended to the same string after the row.
  for (auto row : rows) (s += row) += '\n';
  return s;
}

// Compares every cell with a rule computed from the row number, then checks the counters and a
// count of the board separately, so neither can hide an error in the other.
TEST(NewGame, SetsUpBothOptionsAndTreatsOtherValuesAsNinePieces) {
  struct Case {
    int32_t option;
    int pieces;
    bool secondRows;
  };
  // Only 0 fills the second rows: two rows of nine make 18 pieces a side. 7 and -3 lie on either
  // side of the two real options and must both give nine.
  const Case cases[] = {{1, 9, false}, {0, 18, true}, {7, 9, false}, {-3, 9, false}};
  // The cases run on the same board without a reset. Option 7 follows the 18-piece setup, so it
  // also shows that rows 1 and 7 are emptied again.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.option);
    PiecesOption = k.option;
    NewGame();
    for (int r = 0; r < kBoardSize; r++) {
      int32_t expected = 0;
      if (r == 0 || (r == 1 && k.secondRows)) expected = kWhite;
      if (r == 8 || (r == 7 && k.secondRows)) expected = kBlack;
      for (int c = 0; c < kBoardSize; c++) EXPECT_EQ(Board[r][c], expected) << r << "," << c;
      // The padding columns belong to no cell of the game and must stay zero.
      for (int c = kBoardSize; c < kBoardStride; c++) EXPECT_EQ(Board[r][c], 0);
    }
    // The sides are -1 and 1, so side + 1 gives slot 0 or 2 of PieceCount.
    EXPECT_EQ(PieceCount[kBlack + 1], k.pieces);
    EXPECT_EQ(PieceCount[kWhite + 1], k.pieces);
    EXPECT_EQ(CountOnBoard(kBlack), k.pieces);
    EXPECT_EQ(CountOnBoard(kWhite), k.pieces);
    EXPECT_EQ(SideToMove, kBlack);
  }
  // The last case left the option at -3; this puts the ordinary nine-piece value back for whatever
  // runs next.
  PiecesOption = 1;
}

TEST(NewGame, AfterAFinishedGameKeepsOnlyCursorAndSelectedRow) {
  PiecesOption = 1;
  NewGame();
  // A game left right after a capture, with White to move and a piece in hand.
  CaptureMarks[4][5] = 1;
  CaptureMarks[0][0] = 1;
  PieceCount[kWhite + 1] = 3;
  SideToMove = kWhite;
  // Set to the opposite of the value expected below, so that kWhite can only come from the second
  // NewGame.
  ComputerSide = kBlack;
  CursorRow = 3;
  CursorCol = 6;
  SelectedRow = 2;
  SelectedCol = 6;
  PieceSelected = 1;
  // Row 2 is empty in the starting position, so a piece left here shows whether the middle of the
  // board is cleared too.
  Board[2][6] = kWhite;

  NewGame();
  for (int r = 0; r < kBoardSize; r++)
    for (int c = 0; c < kBoardSize; c++) EXPECT_EQ(CaptureMarks[r][c], 0);
  EXPECT_EQ(Board[2][6], 0);
  EXPECT_EQ(PieceCount[kWhite + 1], 9);
  EXPECT_EQ(SideToMove, kBlack);
  EXPECT_EQ(ComputerSide, kWhite);
  EXPECT_EQ(PieceSelected, 0);
  // Only the column takes kNone to say that nothing is selected, which is why the row may keep its
  // old 2.
  EXPECT_EQ(SelectedCol, kNone);
  EXPECT_EQ(SelectedRow, 2);
  EXPECT_EQ(CursorRow, 3);
  EXPECT_EQ(CursorCol, 6);
}

// Each case: a position with the moved piece already on its cell, the mover, and the position
// expected afterwards. The taken pieces are the cells that changed; they alone are marked, and
// the enemy's counter drops by their number.
struct CaptureCase {
  const char* name;
  Rows before;
  int32_t row, col, side;
  Rows after;
};

// A line is taken when enemy pieces run unbroken from the mover to another piece of its side; a
// gap or the edge saves them. With White moving to (3,3), the lines left, right, down and
// down-right each lose two pieces, eight in all, while (2,3) stays because (1,3) behind it is
// empty. A corner piece falls when both its side neighbours are enemies and one of them has just
// moved; the same corner survives a move elsewhere.
const CaptureCase kCaptureCases[] = {
    {"line of two closed by the mover",
     {".........", ".........", ".........", ".........", "....BWWB.", ".........", ".........", ".........", "........."},
     4, 4, kBlack,
     {".........", ".........", ".........", ".........", "....B..B.", ".........", ".........", ".........", "........."}},
    {"broken line",
     {".........", ".........", ".........", ".........", "....BW.B.", ".........", ".........", ".........", "........."},
     4, 4, kBlack,
     {".........", ".........", ".........", ".........", "....BW.B.", ".........", ".........", ".........", "........."}},
    {"line up to the edge",
     {".........", ".........", ".........", ".........", "....BWWWW", ".........", ".........", ".........", "........."},
     4, 4, kBlack,
     {".........", ".........", ".........", ".........", "....BWWWW", ".........", ".........", ".........", "........."}},
    {"own piece right next to the mover closes nothing",
     {".........", ".........", ".........", ".........", "....BBWB.", ".........", ".........", ".........", "........."},
     4, 4, kBlack,
     {".........", ".........", ".........", ".........", "....BBWB.", ".........", ".........", ".........", "........."}},
    {"diagonal",
     {".........", ".........", "..B......", "...W.....", "....B....", ".........", ".........", ".........", "........."},
     2, 2, kBlack,
     {".........", ".........", "..B......", ".........", "....B....", ".........", ".........", ".........", "........."}},
    {"diagonal up to the edge",
     {".........", ".........", "..B......", ".W.......", "W........", ".........", ".........", ".........", "........."},
     2, 2, kBlack,
     {".........", ".........", "..B......", ".W.......", "W........", ".........", ".........", ".........", "........."}},
    {"several directions at once, White moving",
     {"....W....", "....B....", "..WB.....", "WBBWBBW..", "...BB....", "...B.B...", "...W..W..", ".........", "........."},
     3, 3, kWhite,
     {"....W....", "....B....", "..WB.....", "W..W..W..", ".........", ".........", "...W..W..", ".........", "........."}},
    {"mover between two enemies stays",
     {".........", ".........", ".........", ".........", ".........", "....WBW..", ".........", ".........", "........."},
     5, 5, kBlack,
     {".........", ".........", ".........", ".........", ".........", "....WBW..", ".........", ".........", "........."}},
    {"corner (0,0) from (0,1)",
     {"WB.......", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     0, 1, kBlack,
     {".B.......", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"corner (0,0) from (1,0)",
     {"WB.......", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     1, 0, kBlack,
     {".B.......", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"corner (8,8) from (7,8)",
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........W", ".......WB"},
     7, 8, kWhite,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........W", ".......W."}},
    {"corner (8,8) from (8,7)",
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........W", ".......WB"},
     8, 7, kWhite,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "........W", ".......W."}},
    {"corner (8,0) from (7,0)",
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "B........", "WB......."},
     7, 0, kBlack,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "B........", ".B......."}},
    {"corner (8,0) from (8,1)",
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "B........", "WB......."},
     8, 1, kBlack,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "B........", ".B......."}},
    {"corner (0,8) from (0,7)",
     {".......BW", "........B", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     0, 7, kBlack,
     {".......B.", "........B", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"corner (0,8) from (1,8)",
     {".......BW", "........B", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     1, 8, kBlack,
     {".......B.", "........B", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"corner position reached by a move elsewhere",
     {"WB.......", "B........", ".........", ".........", "....B....", ".........", ".........", ".........", "........."},
     4, 4, kBlack,
     {"WB.......", "B........", ".........", ".........", "....B....", ".........", ".........", ".........", "........."}},
    {"corner held by the mover's own piece",
     {"BB.......", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     0, 1, kBlack,
     {"BB.......", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"corner neighbour held by the enemy",
     {"WB.......", "W........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     0, 1, kBlack,
     {"WB.......", "W........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"corner and a line in one move",
     {"WBWWB....", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     0, 1, kBlack,
     {".B..B....", "B........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
};

TEST(ResolveCaptures, TakesExactlyTheEnclosedPieces) {
  for (const CaptureCase& k : kCaptureCases) {
    SCOPED_TRACE(k.name);
    SetBoard(k.before);
    // With every mark at 1, code that only added marks would fail on the cells that did not
    // change.
    for (auto& row : CaptureMarks)
      for (int32_t& m : row) m = 1;  // stale marks of an earlier move
    // 12 need not match the pieces on the board: the counter must be lowered by the number taken,
    // not recounted.
    PieceCount[kBlack + 1] = 12;
    PieceCount[kWhite + 1] = 12;
    // ResolveCaptures learns which piece moved from the cursor and whose it is from SideToMove, so
    // all three must be set before the call.
    CursorRow = k.row;
    CursorCol = k.col;
    SideToMove = k.side;

    ResolveCaptures();

    EXPECT_EQ(BoardText(), Text(k.after));
    int taken = 0;
    for (int r = 0; r < kBoardSize; r++) {
      for (int c = 0; c < kBoardSize; c++) {
        // A capture only empties cells, so the difference between the two positions is the list of
        // taken pieces. In the first case (4,5) and (4,6) differ, taken becomes 2 and the enemy's
        // counter must read 10.
        const bool changed = k.before[r][c] != k.after[r][c];
        taken += changed;
        EXPECT_EQ(CaptureMarks[r][c], changed ? 1 : 0) << r << "," << c;
      }
    }
    // Negating the side gives the enemy, whose counter alone may drop.
    EXPECT_EQ(PieceCount[-k.side + 1], 12 - taken);
    EXPECT_EQ(PieceCount[k.side + 1], 12);
    // Resolving captures does not pass the turn; that remains a separate step.
    EXPECT_EQ(SideToMove, k.side);
  }
}

}  // namespace
