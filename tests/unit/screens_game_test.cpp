// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game screen drawn from known states: pieces, frames, cursor, lost pieces, status and banners.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/state.h"
#include "game/turn.h"
#include "gfx/STGapiBuffer.h"
#include "screens/font.h"
#include "screens/game_screen.h"
#include "screens/pictures.h"
#include "test_support.h"

namespace {

struct Region {
  int32_t x, y, size;
};
constexpr Region kWhitePiece = {0, 0, 24};
constexpr Region kBlackPiece = {24, 0, 24};
constexpr Region kBlueFrame = {0, 24, 26};
constexpr Region kWhiteFrame = {26, 24, 26};
constexpr Region kGreenFrame = {0, 50, 26};
constexpr Region kBlackFrame = {26, 50, 26};

struct TextCall {
  int32_t x, y;
  std::string text;
  int32_t alignment, red, green, blue;
};
std::vector<TextCall> texts;
void Record(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t r, int32_t g, int32_t b) {
  texts.push_back({x, y, text, alignment, r, g, b});
}

struct Frame {
  std::vector<uint16_t> pixels;
  int width = 0, height = 0;
  uint16_t at(int x, int y) const { return pixels[y * width + x]; }
};

// An empty board, nothing selected or marked, Black to move, each side with its full count.
void EmptyGame(int32_t piecesOption) {
  std::memset(Board, 0, sizeof Board);
  std::memset(CaptureMarks, 0, sizeof CaptureMarks);
  PiecesOption = piecesOption;
  PieceCount[0] = PieceCount[2] = (2 - piecesOption) * 9;
  SideToMove = kBlack;
  PieceSelected = 0;
  SelectedRow = 8;
  SelectedCol = kNone;
  CursorRow = 8;
  CursorCol = 0;
  BlinkPhase = 900;  // cursor hidden unless a test shows it
}

Frame Render() {
  texts.clear();
  TextObserver = Record;
  RenderGameFrame();
  TextObserver = nullptr;
  Frame f;
  const uint16_t* p = LastFrame(&f.width, &f.height);
  if (p != nullptr) f.pixels.assign(p, p + f.width * f.height);
  return f;
}

// True when every pixel of the sheet region that is not the key colour stands at (x, y) in the frame.
bool ShowsSheetRegion(const Frame& f, Region r, int32_t x, int32_t y) {
  int opaque = 0;
  for (int32_t j = 0; j < r.size; ++j) {
    for (int32_t i = 0; i < r.size; ++i) {
      const uint16_t s = PieceSheet->pixels[(r.y + j) * PieceSheet->width + r.x + i];
      if (s == SpriteKeyColour || x + i < 0 || y + j < 0 || x + i >= f.width || y + j >= f.height) continue;
      ++opaque;
      if (f.at(x + i, y + j) != s) return false;
    }
  }
  return opaque > 0;
}

// True when the key-coloured pixels of the region, placed at (x, y), left the frame as `under` was.
bool KeyPixelsUntouched(const Frame& f, const Frame& under, Region r, int32_t x, int32_t y) {
  for (int32_t j = 0; j < r.size; ++j) {
    for (int32_t i = 0; i < r.size; ++i) {
      const uint16_t s = PieceSheet->pixels[(r.y + j) * PieceSheet->width + r.x + i];
      if (s == SpriteKeyColour && f.at(x + i, y + j) != under.at(x + i, y + j)) return false;
    }
  }
  return true;
}

bool SameArea(const Frame& a, const Frame& b, int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t j = y; j < y + h && j < a.height; ++j) {
    for (int32_t i = x; i < x + w && i < a.width; ++i) {
      if (a.at(i, j) != b.at(i, j)) return false;
    }
  }
  return true;
}

bool HasKeyColour(const Frame& f) {
  for (uint16_t p : f.pixels) {
    if (p == 0x8010) return true;
  }
  return false;
}

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpScreen("240x320");
    ASSERT_NE(PieceSheet, nullptr);
    EmptyGame(1);
  }
};

TEST_F(GameScreenTest, PiecesStandAtTheirCells) {
  struct Case {
    int32_t row, col, side;
  };
  const Case cases[] = {{0, 0, kWhite}, {8, 8, kBlack}, {3, 5, kWhite}, {7, 1, kBlack}};
  for (const Case& c : cases) Board[c.row][c.col] = c.side;
  const Frame f = Render();
  ASSERT_EQ(f.width, 240);
  for (const Case& c : cases) {
    EXPECT_TRUE(ShowsSheetRegion(f, c.side == kWhite ? kWhitePiece : kBlackPiece, 26 * c.col + 4, 26 * c.row + 24))
        << c.row << "," << c.col;
    EXPECT_FALSE(ShowsSheetRegion(f, c.side == kWhite ? kWhitePiece : kBlackPiece, 26 * c.col + 5, 26 * c.row + 24));
  }
  EXPECT_FALSE(HasKeyColour(f));
}

TEST_F(GameScreenTest, CaptureMarksAndTheStartCell) {
  const Frame before = Render();
  EXPECT_FALSE(ShowsSheetRegion(before, kGreenFrame, -257, 26 * 8 + 23));  // off screen before the first move

  CaptureMarks[4][2] = 1;
  CaptureMarks[4][3] = 1;
  SelectedRow = 6;
  SelectedCol = 3;
  Board[4][1] = kBlack;
  const Frame f = Render();
  EXPECT_TRUE(ShowsSheetRegion(f, kBlackFrame, 26 * 2 + 3, 26 * 4 + 23));
  EXPECT_TRUE(ShowsSheetRegion(f, kBlackFrame, 26 * 3 + 3, 26 * 4 + 23));
  EXPECT_FALSE(ShowsSheetRegion(f, kBlackFrame, 26 * 5 + 3, 26 * 4 + 23));
  EXPECT_TRUE(ShowsSheetRegion(f, kGreenFrame, 26 * 3 + 3, 26 * 6 + 23));
  EXPECT_FALSE(HasKeyColour(f));
}

// A lifted piece travels with the cursor; its home cell keeps the blue frame.
TEST_F(GameScreenTest, LiftedPieceUnderTheCursor) {
  PieceSelected = 1;
  SelectedRow = 8;
  SelectedCol = 2;
  CursorRow = 5;
  CursorCol = 2;
  struct Case {
    int32_t side;
    Region piece;
  };
  for (const Case& c : {Case{kBlack, kBlackPiece}, Case{kWhite, kWhitePiece}}) {
    SideToMove = c.side;
    PieceSelected = 0;
    BlinkPhase = 750;
    const Frame empty = Render();
    PieceSelected = 1;
    const Frame lifted = Render();
    EXPECT_TRUE(ShowsSheetRegion(lifted, kBlueFrame, 26 * 2 + 3, 26 * 8 + 23));
    EXPECT_TRUE(ShowsSheetRegion(lifted, c.piece, 26 * 2 + 4, 26 * 5 + 24));
    // A plain keyed copy: around the piece the board shows unchanged.
    EXPECT_TRUE(KeyPixelsUntouched(lifted, empty, c.piece, 26 * 2 + 4, 26 * 5 + 24));
    BlinkPhase = 0;
    const Frame shown = Render();
    EXPECT_TRUE(ShowsSheetRegion(shown, kWhiteFrame, 26 * 2 + 3, 26 * 5 + 23));
    EXPECT_FALSE(HasKeyColour(shown));
  }
}

TEST_F(GameScreenTest, CursorBlinksAt750) {
  CursorRow = 4;
  CursorCol = 4;
  const int32_t fx = 26 * 4 + 3, fy = 26 * 4 + 23;
  BlinkPhase = 749;
  EXPECT_TRUE(ShowsSheetRegion(Render(), kBlueFrame, fx, fy));
  BlinkPhase = 750;
  const Frame hidden = Render();
  CursorRow = CursorCol = 0;
  const Frame elsewhere = Render();
  EXPECT_TRUE(SameArea(hidden, elsewhere, fx, fy, 26, 26));
  BlinkPhase = 0xFFFFFFF0u;  // compared unsigned: a huge phase hides it too
  CursorRow = CursorCol = 4;
  EXPECT_TRUE(SameArea(Render(), elsewhere, fx, fy, 26, 26));
}

TEST_F(GameScreenTest, LostPiecesAtEachOptionsSpacing) {
  struct Case {
    int32_t option, lost, spacing;
  };
  for (const Case& c : {Case{0, 3, 13}, Case{1, 3, 26}, Case{1, 9, 26}, Case{0, 17, 13}}) {
    EmptyGame(c.option);
    const Frame full = Render();
    PieceCount[0] -= c.lost;
    PieceCount[2] -= c.lost;
    const Frame f = Render();
    const int32_t last = c.spacing * (c.lost - 1) + 1;
    EXPECT_TRUE(ShowsSheetRegion(f, kBlackPiece, last, 240 + 24)) << c.option << " " << c.lost;
    EXPECT_TRUE(ShowsSheetRegion(f, kWhitePiece, last, 240 + 51)) << c.option << " " << c.lost;
    // Nothing past the last one: the rows are as they were with no piece lost.
    EXPECT_TRUE(SameArea(f, full, last + 24, 240 + 24, 240, 51));
    EXPECT_FALSE(HasKeyColour(f));
  }
  // Every piece lost with 18 a side: the last picture runs past the right edge and is cut.
  EmptyGame(0);
  PieceCount[0] = PieceCount[2] = 0;
  EXPECT_TRUE(ShowsSheetRegion(Render(), kBlackPiece, 222, 264));
}

// Below 4 pieces a side has lost: the banner names the other side, the winner, in its colour.
TEST_F(GameScreenTest, StatusLineAndBanners) {
  struct Case {
    int32_t side, black, white;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {kBlack, 9, 9, {"Black moves"}},
      {kWhite, 4, 4, {"White moves"}},
      {kBlack, 3, 9, {"Black moves", "White wins!"}},
      {kWhite, 9, 3, {"White moves", "Black wins!"}},
      {kBlack, 2, 1, {"Black moves", "Black wins!", "White wins!"}},
  };
  for (const Case& c : cases) {
    SideToMove = c.side;
    PieceCount[0] = c.black;
    PieceCount[2] = c.white;
    const Frame f = Render();
    std::vector<std::string> seen;
    for (const TextCall& t : texts) seen.push_back(t.text);
    EXPECT_EQ(seen, c.expected);
    for (const TextCall& t : texts) {
      EXPECT_EQ(t.alignment, 1);
      if (t.text.ends_with("moves")) {
        EXPECT_EQ(std::vector<int32_t>({t.x, t.y, t.red, t.green, t.blue}),
                  std::vector<int32_t>({120, -1, 90, 57, 33}));
      } else {
        const int32_t shade = t.text[0] == 'B' ? 0 : 255;
        EXPECT_EQ(std::vector<int32_t>({t.x, t.y, t.red, t.green, t.blue}),
                  std::vector<int32_t>({120, 140, shade, shade, shade}));
      }
    }
  }
}

// The banner's ink really lands on the board's middle rows.
TEST_F(GameScreenTest, BannerIsDrawn) {
  const Frame none = Render();
  PieceCount[0] = 3;
  const Frame banner = Render();
  EXPECT_FALSE(SameArea(none, banner, 0, 140, 240, 22));
  EXPECT_TRUE(SameArea(none, banner, 0, 0, 240, 140));
}

// Damaged values never reach outside an array.
TEST_F(GameScreenTest, OddValuesDrawSafely) {
  PiecesOption = 7;
  PieceCount[0] = -100;
  PieceCount[2] = 1000;
  SideToMove = 0;
  EXPECT_FALSE(HasKeyColour(Render()));
}

// The stylus on the board's picture: cells 26 pixels apart from (3, 23); the margins and
// positions past the last cell are held to the nearest cell; the status line and the lost-piece
// rows are off the board.
TEST(GameScreenStylus, PixelsMapToTheNearestCellAndOnlyTheBoardCounts) {
  struct Case {
    int32_t x, y;
    bool onBoard;
    int32_t row, col;
  };
  const Case cases[] = {
      {3, 23, true, 0, 0},     {28, 48, true, 0, 0},     {29, 49, true, 1, 1},    {0, 20, true, 0, 0},
      {236, 256, true, 8, 8},  {239, 259, true, 8, 8},   {94, 179, true, 6, 3},   {0, 19, false, 0, 0},
      {120, 5, false, 0, 4},   {42, 264, false, 8, 1}, {239, 319, false, 8, 8}, {240, 100, false, 2, 8},
      {-40, -60, false, 0, 0}, {1000, 1000, false, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    int32_t row = -1, col = -1;
    NearestCell(c.x, c.y, &row, &col);
    EXPECT_EQ(OnBoard(c.x, c.y), c.onBoard);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
  }
}

TEST(GameScreenLayouts, SmallScreensClipTheBoardAndLostRows) {
  for (const char* profile : {"240x240", "176x220", "240x320-rotated", "176-raw240"}) {
    SetUpScreen(profile);
    EmptyGame(0);
    Board[0][5] = kWhite;
    Board[8][8] = kBlack;
    CaptureMarks[8][8] = 1;
    PieceCount[0] = PieceCount[2] = 0;
    BlinkPhase = 0;
    CursorRow = CursorCol = 8;
    const Frame f = Render();
    EXPECT_EQ(f.width, ScreenWidth) << profile;
    EXPECT_EQ(f.height, ScreenHeight) << profile;
    EXPECT_TRUE(ShowsSheetRegion(f, kWhitePiece, 26 * 5 + 4, 24)) << profile;
    EXPECT_FALSE(HasKeyColour(f)) << profile;
  }
  SetUpScreen("240x320");
}

}  // namespace
