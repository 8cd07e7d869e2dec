// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The computer's move search on small constructed positions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "ai/search.h"
#include "game/state.h"
#include "device/device.h"
#include "test_support.h"

namespace {

using Cell = std::pair<int, int>;

struct Move {
  Cell from;
  Cell to;
  bool operator<(const Move& o) const { return std::pair(from, to) < std::pair(o.from, o.to); }
  bool operator==(const Move& o) const { return from == o.from && to == o.to; }
};

// Runs the search for White and returns the move it hands back.
Move SearchWhite(int32_t level) {
  SideToMove = kWhite;
  DifficultyLevel = level;
  EXPECT_EQ(ChooseComputerMove(0), 0);
  return {{SelectedRow, SelectedCol}, {CursorRow, CursorCol}};
}

// White's (8,5) can go up to (4,5) and take two, but Black then takes it back from (5,8)
// via (5,5): 15 x 2 - 14 x 1 = 16. Or right to (8,7) and take the corner, after which Black
// has nothing to take: 15. No follow-up capture exists after either, so the levels agree.
const Rows kTwoAgainstOne = {
    ".........",
    ".........",
    ".........",
    ".....B...",
    "..WBB....",
    "........B",
    ".........",
    "........W",
    ".....W..B",
};

TEST(Search, TwoTakenAgainstAReplyOfOneBeatsOneTakenSafely) {
  for (int32_t level : {1, 2}) {
    SetBoard(kTwoAgainstOne);
    RuntimeSeed(7);
    const Move m = SearchWhite(level);
    EXPECT_EQ(m, (Move{{8, 5}, {4, 5}})) << "level " << level;
  }
  // Without the two-piece line the corner capture is the best move left.
  SetBoard(kTwoAgainstOne);
  Board[4][3] = 0;
  RuntimeSeed(7);
  EXPECT_EQ(SearchWhite(2), (Move{{8, 5}, {8, 7}}));
}

TEST(Search, ReplyScoresAreCaptureCountsOrNoMove) {
  // The reply search alone, as the depth-0 search runs it after its candidate.
  SetBoard(kTwoAgainstOne);
  std::memcpy(SearchBoards[0], Board, sizeof(BoardRows));
  SearchBoards[0][8][5] = 0;  // White's (8,5) -> (4,5), its two captures already removed
  SearchBoards[0][4][5] = kWhite;
  SearchBoards[0][4][3] = 0;
  SearchBoards[0][4][4] = 0;
  SideToMove = kBlack;
  EXPECT_EQ(ChooseComputerMove(1), 1);

  std::memset(SearchBoards[0], 0, sizeof(BoardRows));
  SearchBoards[0][0][0] = kBlack;  // boxed in: no Black move at all
  SearchBoards[0][0][1] = kWhite;
  SearchBoards[0][1][0] = kWhite;
  EXPECT_EQ(ChooseComputerMove(1), kNoMoveScore);
  EXPECT_EQ(SideToMove, kBlack);
}

TEST(Search, FollowUpReadsTheBoardAsTheLastReplyLeftIt) {
  // Black's only mover is (6,0); its last candidate, (6,0) -> (6,8), takes White's (7,8).
  std::memset(SearchBoards[0], 0, sizeof(BoardRows));
  SearchBoards[0][6][0] = kBlack;
  SearchBoards[0][5][0] = kWhite;
  SearchBoards[0][7][8] = kWhite;
  SearchBoards[0][8][7] = kWhite;
  SearchBoards[0][8][8] = kBlack;
  SideToMove = kBlack;
  EXPECT_EQ(ChooseComputerMove(1), 1);
  int32_t expected[kBoardSize][kBoardStride] = {};
  std::memcpy(expected, SearchBoards[0], sizeof(expected));
  expected[7][8] = 0;  // taken by that last reply; the mover is back on (6,0)
  EXPECT_EQ(std::memcmp(expected, SearchBoards[1], sizeof(expected)), 0);
}

TEST(Search, LeavingTheOpponentWithoutAMoveBeatsACapture) {
  // White's (2,6) -> (8,6) walls Black's last two pieces in (no capture, reply -1000: 14000);
  // three White moves take the boxed (4,4) instead (15).
  SetBoard({
      ".........",
      ".........",
      "......W..",
      "W...W....",
      "...WBW...",
      "....WW...",
      ".........",
      ".......WW",
      ".......BB",
  });
  RuntimeSeed(3);
  EXPECT_EQ(SearchWhite(2), (Move{{2, 6}, {8, 6}}));
}

TEST(Search, LeavesBoardSideAndCountersAsTheyWere) {
  PiecesOption = 0;
  NewGame();
  Board[7][2] = 0;  // a few pieces moved so that captures are in reach of both sides
  Board[4][2] = kBlack;
  Board[1][5] = 0;
  Board[5][5] = kWhite;
  int32_t board[kBoardSize][kBoardStride];
  std::memcpy(board, Board, sizeof(board));
  int32_t marks[kBoardSize][10];
  std::memcpy(marks, CaptureMarks, sizeof(marks));
  const int32_t black = PieceCount[0];
  const int32_t white = PieceCount[2];
  for (int32_t level : {0, 1, 2}) {
    SearchWhite(level);
    EXPECT_EQ(std::memcmp(board, Board, sizeof(board)), 0);
    EXPECT_EQ(std::memcmp(marks, CaptureMarks, sizeof(marks)), 0);
    EXPECT_EQ(SideToMove, kWhite);
    EXPECT_EQ(PieceCount[0], black);
    EXPECT_EQ(PieceCount[2], white);
  }
  PiecesOption = 1;
}

TEST(Search, MoveListFollowsScanOrderAndDirectionOrder) {
  SetBoard({
      "W.W......",
      "B........",
      ".........",
      "......W..",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  SideToMove = kWhite;
  DifficultyLevel = 2;
  ChooseComputerMove(0);
  ASSERT_EQ(MovableCount[0], 3);
  const MovablePiece& a = MoveLists[0][0];
  EXPECT_EQ(a.row, 0);
  EXPECT_EQ(a.col, 0);
  ASSERT_EQ(a.directionCount, 1);
  EXPECT_EQ(a.directions[0], kDirRight);
  EXPECT_EQ(a.reach[kDirRight], 1);
  const MovablePiece& b = MoveLists[0][1];
  EXPECT_EQ(b.col, 2);
  ASSERT_EQ(b.directionCount, 3);
  EXPECT_EQ(b.directions[0], kDirDown);
  EXPECT_EQ(b.directions[1], kDirLeft);
  EXPECT_EQ(b.directions[2], kDirRight);
  EXPECT_EQ(b.reach[kDirDown], 8);
  EXPECT_EQ(b.reach[kDirLeft], 1);
  EXPECT_EQ(b.reach[kDirRight], 6);
  const MovablePiece& c = MoveLists[0][2];
  EXPECT_EQ(c.row, 3);
  EXPECT_EQ(c.col, 6);
  ASSERT_EQ(c.directionCount, 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(c.directions[i], i);
  EXPECT_EQ(c.reach[kDirUp], 3);
  EXPECT_EQ(c.reach[kDirDown], 5);
  EXPECT_EQ(c.reach[kDirLeft], 6);
  EXPECT_EQ(c.reach[kDirRight], 2);
}

TEST(Search, NoMovablePieceReportsNoMoveAndWritesNothing) {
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
  SideToMove = kWhite;
  DifficultyLevel = 0;
  CursorRow = 5;
  CursorCol = 6;
  SelectedRow = 4;
  SelectedCol = 7;
  EXPECT_EQ(ChooseComputerMove(0), kNoMove);
  EXPECT_EQ(CursorRow, 5);
  EXPECT_EQ(CursorCol, 6);
  EXPECT_EQ(SelectedRow, 4);
  EXPECT_EQ(SelectedCol, 7);
  EXPECT_EQ(SideToMove, kWhite);
  EXPECT_EQ(Board[0][0], kWhite);

  Board[0][0] = 0;  // no White piece at all
  EXPECT_EQ(ChooseComputerMove(0), kNoMove);
  EXPECT_EQ(CursorRow, 5);
}

TEST(Search, FirstCandidateStandsUnlessADrawReplacesIt) {
  // Black has no piece, so no reply search draws anything and every candidate scores 14000.
  // On Easy the draws are then: one tie draw (% 40) for each candidate after the first, one
  // draw (% 5) for the random move and, when it fires, piece, direction slot and distance.
  // The first candidate, (0,0) -> (1,0), stands unless one of those draws replaces it; replaying
  // the draws here says which move each seed must give.
  SetBoard({
      "W........",
      ".........",
      ".........",
      ".........",
      "....W....",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  struct Piece {
    Cell at;
    int dirs[4];
    int reach[4];
    int count;
  };
  const Piece pieces[] = {{{0, 0}, {kDirDown, kDirRight}, {8, 8}, 2},
                          {{4, 4}, {kDirUp, kDirDown, kDirLeft, kDirRight}, {4, 4, 4, 4}, 4}};
  const int stepRow[4] = {-1, 1, 0, 0};
  const int stepCol[4] = {0, 0, -1, 1};
  auto moveOf = [&](int piece, int slot, int dist) {
    const Piece& p = pieces[piece];
    const int dir = p.dirs[slot];
    return Move{p.at, {p.at.first + dist * stepRow[dir], p.at.second + dist * stepCol[dir]}};
  };
  int firstWins = 0;
  for (uint32_t seed = 1; seed <= 300; seed++) {
    RuntimeSeed(seed);
    Move expected = moveOf(0, 0, 1);
    bool firstCandidate = true;
    for (int piece = 0; piece < 2; piece++)
      for (int slot = 0; slot < pieces[piece].count; slot++)
        for (int dist = 1; dist <= pieces[piece].reach[slot]; dist++) {
          if (firstCandidate) {
            firstCandidate = false;
            continue;
          }
          if (RuntimeRand() % 40 == 0) expected = moveOf(piece, slot, dist);
        }
    if (RuntimeRand() % 5 == 0) {
      const int piece = RuntimeRand() % 2;
      const int slot = RuntimeRand() % pieces[piece].count;
      expected = moveOf(piece, slot, 1 + RuntimeRand() % pieces[piece].reach[slot]);
    }
    const int next = RuntimeRand();

    RuntimeSeed(seed);
    const Move m = SearchWhite(0);
    ASSERT_EQ(m, expected) << "seed " << seed;
    ASSERT_EQ(RuntimeRand(), next) << "seed " << seed << ": the search drew a different number of times";
    firstWins += m == Move{{0, 0}, {1, 0}};
  }
  EXPECT_GT(firstWins, 50);
}

// A single White piece against a single Black one: neither side can ever capture, so every
// candidate scores 0 and only the 1-in-40 tie draw moves the choice off the first candidate.
const Rows kQuiet = {
    "W........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    "....B....",
};

TEST(Search, EqualScoresKeepTheEarlierCandidate39TimesIn40) {
  // 16 candidates: the first survives the 15 later ties with probability (39/40)^15 = 0.68,
  // the last one wins with probability 1/40.
  SetBoard(kQuiet);
  RuntimeSeed(2024);
  const int runs = 1000;
  int first = 0;
  int last = 0;
  for (int i = 0; i < runs; i++) {
    const Move m = SearchWhite(2);
    first += m == Move{{0, 0}, {1, 0}};
    last += m == Move{{0, 0}, {0, 8}};
  }
  EXPECT_NEAR(first / double(runs), 0.684, 0.06);
  EXPECT_NEAR(last / double(runs), 0.025, 0.02);
}

// White's only capture is (0,1) -> (1,1), taking (2,2) along the diagonal to (3,3); every other
// move scores lower, so any other move is a random one. Movable pieces: (0,0) down 2, (0,1)
// down 1, (0,2) down 1, (3,3) up 2, down 5, left 2, right 5.
const Rows kOneCapture = {
    "WWWB.....",
    ".........",
    ".BB......",
    "B..W.....",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
};

TEST(Search, EasyAndMediumSometimesPlayAUniformlyDrawnMove) {
  struct Case {
    int32_t level;
    double randomShare;  // how often the random move fires
  };
  for (const Case& k : {Case{0, 1.0 / 5}, Case{1, 1.0 / 10}, Case{2, 0.0}}) {
    SCOPED_TRACE(k.level);
    SetBoard(kOneCapture);
    RuntimeSeed(99);
    const int runs = 4000;
    std::map<Move, int> seen;
    for (int i = 0; i < runs; i++) seen[SearchWhite(k.level)]++;
    // A fired random move lands on each piece with 1/4; on (0,1) it is the best move again.
    const double perPiece = runs * k.randomShare / 4;
    auto count = [&](Cell from, Cell to) { return seen[Move{from, to}]; };
    const int byCorner = count({0, 0}, {1, 0}) + count({0, 0}, {2, 0});
    const int byThird = count({0, 2}, {1, 2});
    int byCentre = 0;
    for (auto& [m, n] : seen)
      if (m.from == Cell{3, 3}) byCentre += n;
    // The generator is seeded, so these counts are fixed; the margins of four standard
    // deviations say how far they may lie from the shares a uniform draw gives.
    auto near = [](int n, double expected) { EXPECT_NEAR(n, expected, 4 * std::sqrt(expected) + 1); };
    near(runs - count({0, 1}, {1, 1}), 3 * perPiece);
    for (int n : {byCorner, byThird, byCentre}) near(n, perPiece);
    if (k.level == 0) {
      // Then a direction of the piece, then a distance: (0,0)'s two cells alike, and (3,3)'s
      // four directions alike whatever their reach (up and left reach 2, down and right 5).
      near(count({0, 0}, {1, 0}), perPiece / 2);
      const int upOrLeft =
          count({3, 3}, {2, 3}) + count({3, 3}, {1, 3}) + count({3, 3}, {3, 2}) + count({3, 3}, {3, 1});
      near(upOrLeft, perPiece / 2);
      near(count({3, 3}, {8, 3}), perPiece / 20);
    }
  }
}

}  // namespace
