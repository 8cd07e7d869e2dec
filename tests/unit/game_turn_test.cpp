// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The turn controller: lifting and placing, cursor steps and jumps, the computer's answer, the stylus.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/search.h"
#include "game/state.h"
#include "game/turn.h"
#include "device/device.h"
#include "test_support.h"

namespace {

// The side to move at each frame the turn controller asked for, in order.
std::vector<int32_t> FrameSides;
void RecordFrame() { FrameSides.push_back(SideToMove); }

class TurnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PiecesOption = 1;
    NewGame();
    GameMode = 1;
    DifficultyLevel = 2;
    ActionRequest = HeldUp = HeldDown = HeldLeft = HeldRight = 0;
    CursorRow = 8;
    CursorCol = 4;
    FrameSides.clear();
  }
  void Act() {
    ActionRequest = 1;
    GameTick(RecordFrame, ChooseMove);
  }
  void ExpectCursor(int32_t row, int32_t col) {
    EXPECT_EQ(CursorRow, row);
    EXPECT_EQ(CursorCol, col);
  }
};

TEST_F(TurnTest, LiftAndPutBackLeavesTheSameSideToMove) {
  int32_t before[kBoardSize][kBoardStride];
  std::memcpy(before, Board, sizeof(before));
  Act();
  EXPECT_EQ(PieceSelected, 1);
  EXPECT_EQ(Board[8][4], 0);
  EXPECT_EQ(SelectedRow, 8);
  EXPECT_EQ(SelectedCol, 4);
  EXPECT_EQ(PieceCount[kBlack + 1], 9);
  EXPECT_EQ(ActionRequest, 0);
  Act();
  EXPECT_EQ(PieceSelected, 0);
  EXPECT_EQ(std::memcmp(before, Board, sizeof(before)), 0);
  EXPECT_EQ(SideToMove, kBlack);
}

TEST_F(TurnTest, ActionOnAnEmptyCellOrAnEnemyPieceIsDropped) {
  for (int32_t row : {4, 0}) {
    CursorRow = row;
    Act();
    EXPECT_EQ(PieceSelected, 0);
    EXPECT_EQ(ActionRequest, 0);
    EXPECT_EQ(CountOnBoard(kBlack), 9);
    EXPECT_EQ(CountOnBoard(kWhite), 9);
  }
}

TEST_F(TurnTest, LiftedPieceStepsUpItsColumnUntilBlocked) {
  Act();
  for (int32_t row = 7; row >= 1; row--) {
    HeldUp = 1;
    GameTick(RecordFrame, ChooseMove);
    ExpectCursor(row, 4);
    EXPECT_EQ(HeldUp, 0);
  }
  HeldUp = 1;  // (0,4) holds a White piece
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(1, 4);
  EXPECT_EQ(HeldUp, 1);
  // Placing it there moves it and passes the turn.
  Act();
  EXPECT_EQ(Board[1][4], kBlack);
  EXPECT_EQ(Board[8][4], 0);
  EXPECT_EQ(SideToMove, kWhite);
  EXPECT_EQ(SelectedRow, 8);
  EXPECT_EQ(SelectedCol, 4);
}

TEST_F(TurnTest, BlockedStepStaysPendingUntilTheKeyGoesUp) {
  SetBoard({
      ".........",
      ".........",
      ".........",
      ".........",
      "...WB....",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  CursorRow = 4;
  CursorCol = 4;
  Act();
  HeldLeft = 1;  // (4,3) holds a piece
  GameTick(RecordFrame, ChooseMove);
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 4);
  EXPECT_EQ(HeldLeft, 1);
  Board[4][3] = 0;  // the way clears while the key is held: the step is taken
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 3);
  EXPECT_EQ(HeldLeft, 0);

  Board[4][2] = kWhite;
  HeldLeft = 1;
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 3);
  HeldLeft = 0;  // key up
  Board[4][2] = 0;
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 3);
}

TEST_F(TurnTest, StepsAreTakenFromThePiecesOwnLine) {
  SetBoard({
      ".........",
      ".........",
      ".........",
      ".........",
      "....B....",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  CursorRow = 4;
  CursorCol = 4;
  Act();
  HeldUp = 1;
  GameTick(RecordFrame, ChooseMove);
  HeldUp = 1;
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(2, 4);
  // Right from above the home cell snaps back to the piece's row; Up and Right in one tick
  // are taken in that order, each from where the previous one left the cursor.
  HeldRight = 1;
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 5);
  HeldUp = 1;
  HeldRight = 1;
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 5);  // up to (3,4), then right along row 4 to (4,5)
  HeldDown = 1;
  HeldLeft = 1;
  GameTick(RecordFrame, ChooseMove);
  ExpectCursor(4, 3);  // down to (5,4), then left to (4,3)
}

TEST_F(TurnTest, DirectionJumpsToTheNearestOwnPieceBeyondTheCursor) {
  struct Case {
    const char* name;
    Rows board;
    int32_t row, col;
    int32_t* held;
    int32_t toRow, toCol;
  };
  const Rows fresh = {
      "WWWWWWWWW",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      "BBBBBBBBB",
  };
  const Rows tie = {
      ".........",
      ".........",
      ".........",
      ".........",
      "...B.B...",
      ".........",
      ".........",
      ".........",
      ".........",
  };
  const Rows diagonal = {
      ".........",
      ".......B.",
      ".........",
      ".........",
      ".........",
      "....B....",
      ".........",
      ".........",
      "B........",
  };
  const Case cases[] = {
      {"left along the home row", fresh, 8, 4, &HeldLeft, 8, 3},
      {"right along the home row", fresh, 8, 4, &HeldRight, 8, 5},
      {"no Black piece above", fresh, 8, 4, &HeldUp, 8, 4},
      {"nothing below the last row", fresh, 8, 4, &HeldDown, 8, 4},
      {"equal distance: the later in scan order wins", tie, 5, 4, &HeldUp, 4, 5},
      {"a jump may go sideways", diagonal, 5, 4, &HeldUp, 1, 7},
      {"down and across", diagonal, 5, 4, &HeldDown, 8, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetBoard(k.board);
    CursorRow = k.row;
    CursorCol = k.col;
    *k.held = 1;
    GameTick(RecordFrame, ChooseMove);
    ExpectCursor(k.toRow, k.toCol);
    EXPECT_EQ(*k.held, 0);
  }
}

TEST_F(TurnTest, ComputerAnswersWithinTheSameTick) {
  // White's (0,3) stands on (2,3). Black walks (8,4) up to (2,4), beside it; White's best answer
  // is (0,5) -> (2,5), taking the piece back, and it is on the board when the tick ends.
  GameMode = 0;
  Board[0][3] = 0;
  Board[2][3] = kWhite;
  Act();
  for (int i = 0; i < 6; i++) {
    HeldUp = 1;
    GameTick(RecordFrame, ChooseMove);
  }
  ExpectCursor(2, 4);
  Act();
  EXPECT_EQ(SideToMove, kBlack);
  EXPECT_EQ(SelectedRow, 0);
  EXPECT_EQ(SelectedCol, 5);
  ExpectCursor(2, 5);
  EXPECT_EQ(Board[0][5], 0);
  EXPECT_EQ(Board[2][5], kWhite);
  EXPECT_EQ(Board[2][4], 0);
  EXPECT_EQ(Board[8][4], 0);
  EXPECT_EQ(CaptureMarks[2][4], 1);
  EXPECT_EQ(PieceCount[kBlack + 1], 8);
  EXPECT_EQ(CountOnBoard(kBlack), 8);
  EXPECT_EQ(CountOnBoard(kWhite), 9);
}

TEST_F(TurnTest, ComputerWithoutAMovePassesTheTurnBack) {
  GameMode = 0;
  SetBoard({
      "WB.......",
      "B........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      "....B....",
  });
  PieceCount[kWhite + 1] = 1;
  PieceCount[kBlack + 1] = 3;
  Act();
  HeldUp = 1;
  GameTick(RecordFrame, ChooseMove);
  Act();  // Black (8,4) -> (7,4); White's only piece is walled in
  EXPECT_EQ(SideToMove, kBlack);
  EXPECT_EQ(Board[7][4], kBlack);
  EXPECT_EQ(Board[0][0], kWhite);
  EXPECT_EQ(CountOnBoard(kWhite), 1);
  ExpectCursor(7, 4);
  EXPECT_EQ(SelectedRow, 8);
  EXPECT_EQ(SelectedCol, 4);
}

TEST_F(TurnTest, BlinkClockRestartsEachSecond) {
  const uint32_t now = GetTickCount();
  SecondMark = now - 500;
  GameTick(RecordFrame, ChooseMove);
  EXPECT_EQ(BlinkPhase, 500u);
  EXPECT_EQ(SecondMark, now - 500);
  SecondMark = now - 1001;
  GameTick(RecordFrame, ChooseMove);
  EXPECT_EQ(BlinkPhase, 1001u);
  EXPECT_EQ(SecondMark, GetTickCount());
  SecondMark = now + 5;  // a mark "ahead" of the clock is a huge unsigned phase
  GameTick(RecordFrame, ChooseMove);
  EXPECT_EQ(BlinkPhase, 0xFFFFFFFFu - 4);
  EXPECT_EQ(SecondMark, GetTickCount());
}

TEST_F(TurnTest, StylusDragNeverPassesAnObstacle) {
  Board[4][4] = kWhite;
  StylusDown(8, 4);
  EXPECT_EQ(ActionRequest, 1);
  GameTick(RecordFrame, ChooseMove);
  ASSERT_EQ(PieceSelected, 1);
  struct Step {
    int32_t row, col;
    int32_t toRow, toCol;
  };
  const Step drag[] = {{7, 4, 7, 4}, {5, 4, 5, 4}, {4, 4, 5, 4}, {2, 4, 5, 4},
                       {0, 4, 5, 4}, {3, 8, 5, 4}, {8, 8, 8, 4}, {6, 4, 6, 4}};
  for (const Step& s : drag) {
    StylusMoved(s.row, s.col);
    EXPECT_EQ(CursorRow, s.toRow) << s.row << "," << s.col;
    EXPECT_EQ(CursorCol, s.toCol) << s.row << "," << s.col;
  }
  StylusMoved(8, 2);  // off the piece's lines: the nearest cell it may reach
  ExpectCursor(8, 4);
  StylusMoved(1, 4);
  StylusUp();
  GameTick(RecordFrame, ChooseMove);
  EXPECT_EQ(PieceSelected, 0);
  EXPECT_EQ(Board[5][4], kBlack);
  EXPECT_EQ(Board[8][4], 0);
  EXPECT_EQ(SideToMove, kWhite);
}

TEST_F(TurnTest, StylusReachTieGoesToTheLaterCell) {
  SetBoard({
      ".........",
      ".........",
      ".........",
      ".........",
      "....B....",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  StylusDown(4, 4);
  GameTick(RecordFrame, ChooseMove);
  // (3,3) is as near to (3,4) as to (4,3); (4,3) comes later in scan order.
  StylusDown(3, 3);
  ExpectCursor(4, 3);
  GameTick(RecordFrame, ChooseMove);
  EXPECT_EQ(Board[4][3], kBlack);
  EXPECT_EQ(SideToMove, kWhite);
}

// A move against the computer is drawn once before the answer is searched (White to move),
// then the tick's frame shows the answer (Black to move again).
TEST_F(TurnTest, AMoveIsDrawnBeforeTheComputerAnswers) {
  GameMode = 0;
  ComputerSide = kWhite;
  Act();
  HeldUp = 1;
  GameTick(RecordFrame, ChooseMove);
  FrameSides.clear();
  Act();
  EXPECT_EQ(FrameSides, std::vector<int32_t>({kWhite, kBlack}));
  EXPECT_EQ(CountOnBoard(kWhite), 9);
  EXPECT_EQ(SideToMove, kBlack);
}

}  // namespace
