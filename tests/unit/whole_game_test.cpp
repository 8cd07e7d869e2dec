// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A whole one-player game driven through the window procedure alone: stylus presses, drags and
// releases and timer ticks, until a side is down to fewer than 4 pieces. The same seed gives the
// same game, state for state and frame for frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/search.h"
#include "game/state.h"
#include "game/turn.h"
#include "device/device.h"
#include "screens/font.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "shell/shell.h"
#include "shell/state_report.h"
#include "test_support.h"

namespace {

LPARAM CellCentre(int row, int col) { return MakePointParam(26 * col + 16, 26 * row + 36); }

void Tick() { MainWindowProc(nullptr, WM_TIMER, 10, 0); }

// The status lines drawn during one tick, in order.
std::vector<std::string> StatusLines;
void NoteStatus(int32_t, int32_t, const char* text, int32_t, int32_t, int32_t, int32_t) {
  std::string t(text);
  if (t.ends_with("moves")) StatusLines.push_back(t);
}

// FNV-1a over the last presented frame.
uint64_t FrameHash() {
  int w = 0, h = 0;
  const uint16_t* p = LastFrame(&w, &h);
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; p && i < w * h; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

struct Game {
  std::vector<std::string> states;
  std::vector<uint64_t> frames;
  int blackCaptures = 0;
  int whiteCaptures = 0;
};

// Black is played by the Difficult search through the stylus; the computer plays White on Easy.
Game PlayOneGame(uint32_t seed) {
  Game game;
  SetUpScreen("240x320");
  RuntimeSeed(seed);
  PiecesOption = 1;
  NewGame();
  GameMode = 0;
  InMenu = 0;
  BindingMode = 0;
  StylusTap = MenuTap{};
  Tick();
  for (int move = 0; move < 200 && PieceCount[0] >= 4 && PieceCount[2] >= 4; ++move) {
    DifficultyLevel = 2;
    if (ChooseComputerMove(0) == kNoMove) break;
    DifficultyLevel = 0;
    int fromRow = SelectedRow, fromCol = SelectedCol, toRow = CursorRow, toCol = CursorCol;
    int white = PieceCount[2], black = PieceCount[0];
    MainWindowProc(nullptr, WM_LBUTTONDOWN, 0, CellCentre(fromRow, fromCol));
    Tick();  // lifts the piece
    EXPECT_EQ(PieceSelected, 1);
    MainWindowProc(nullptr, WM_MOUSEMOVE, 0, CellCentre(toRow, toCol));
    Tick();
    MainWindowProc(nullptr, WM_LBUTTONUP, 0, CellCentre(toRow, toCol));
    StatusLines.clear();
    TextObserver = NoteStatus;
    Tick();  // places it; the computer answers in the same tick
    TextObserver = nullptr;
    // Two frames in that tick: the player's move with White to move, then the computer's answer.
    EXPECT_EQ(StatusLines, (std::vector<std::string>{"White moves", "Black moves"}));
    EXPECT_EQ(PieceSelected, 0);
    EXPECT_EQ(SideToMove, kBlack) << "the computer answers within the tick";
    game.blackCaptures += white - PieceCount[2];
    game.whiteCaptures += black - PieceCount[0];
    game.states.push_back(GameStateJson());
    game.frames.push_back(FrameHash());
  }
  return game;
}

}  // namespace

TEST(WholeGame, StylusAndTicksAloneReachAWinnerAndReplayExactly) {
  SetDataDirectory(MakeTempDir());
  Game first = PlayOneGame(4242);
  EXPECT_LT(PieceCount[2], 4) << "the stronger Black should bring White below 4 pieces";
  EXPECT_GE(first.blackCaptures, 6);
  ASSERT_FALSE(first.states.empty());
  Game second = PlayOneGame(4242);
  EXPECT_EQ(first.states, second.states);
  EXPECT_EQ(first.frames, second.frames);
  Game other = PlayOneGame(7);
  EXPECT_NE(first.states, other.states) << "another seed plays another game";
}
