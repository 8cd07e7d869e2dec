// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game screen: board, pieces, marks, cursor, status line, lost pieces and winner banner.
#include "screens/game_screen.h"

#include "game/state.h"
#include "game/turn.h"
#include "gfx/STGapiBuffer.h"
#include "screens/font.h"
#include "screens/pictures.h"

namespace {
// Where a picture lies in the piece sheet.
struct SheetRegion {
  int32_t x;
  int32_t y;
};
}  // namespace

// The piece sheet: two pieces, then four square frames.
static constexpr SheetRegion kWhitePiece = {0, 0};
static constexpr SheetRegion kBlackPiece = {24, 0};
static constexpr SheetRegion kBlueFrame = {0, 24};
static constexpr SheetRegion kWhiteFrame = {26, 24};
static constexpr SheetRegion kGreenFrame = {0, 50};
static constexpr SheetRegion kBlackFrame = {26, 50};
static constexpr int32_t kFrameSize = 26;

static constexpr int32_t kBoardTop = 20;
// The board's picture is square: nine cells and a 3-pixel margin on each side.
static constexpr int32_t kBoardExtent = kBoardSize * CellSize + 6;
// The top-left cell's top-left pixel.
static constexpr int32_t kCellsLeft = 3;
static constexpr int32_t kCellsTop = kBoardTop + 3;
static constexpr uint32_t kCursorShownMs = 750;
static constexpr int32_t kFewestPieces = 4;  // below this a side's banner is shown
// The tops of the rows of lost pieces, Black's then White's, counted from the screen's width: the
// square board is as wide as the screen, so they sit just under it.
static constexpr int32_t kBlackLostBelowBoard = 24;
static constexpr int32_t kWhiteLostBelowBoard = 51;
// The winner banner's line, above the screen's middle.
static constexpr int32_t kBannerAboveMiddle = 20;
static constexpr int32_t kStatusTop = -1;
static constexpr int32_t kStatusColour[3] = {90, 57, 33};

// A piece sits one pixel inside its cell.
static int32_t PieceX(int32_t column) { return CellSize * column + kCellsLeft + 1; }
static int32_t PieceY(int32_t row) { return CellSize * row + kCellsTop + 1; }

static void DrawPiece(SheetRegion piece, int32_t x, int32_t y) {
  BackBuffer.DrawImageSoftKeyed(x, y, PieceSize, PieceSize, PieceSheet, SpriteKeyColour, piece.x, piece.y);
}

static void DrawKeyed(SheetRegion region, int32_t size, int32_t x, int32_t y) {
  BackBuffer.DrawImageKeyed(x, y, size, size, PieceSheet, SpriteKeyColour, region.x, region.y);
}

static void DrawFrame(SheetRegion frame, int32_t row, int32_t column) {
  DrawKeyed(frame, kFrameSize, PieceX(column) - 1, PieceY(row) - 1);
}

static void DrawCells() {
  for (int32_t row = 0; row < kBoardSize; ++row) {
    for (int32_t column = 0; column < kBoardSize; ++column) {
      if (Board[row][column] == kWhite) DrawPiece(kWhitePiece, PieceX(column), PieceY(row));
      if (Board[row][column] == kBlack) DrawPiece(kBlackPiece, PieceX(column), PieceY(row));
      if (CaptureMarks[row][column] == 1) DrawFrame(kBlackFrame, row, column);
    }
  }
}

// One row of the pieces a side has lost: 13 pixels apart with 18 pieces a side (they overlap),
// 26 apart with 9.
static void DrawLostRow(SheetRegion piece, int32_t left, int32_t y) {
  // Any option other than 9 pieces counts as 18, so a damaged value never divides by zero.
  const int32_t spread = PiecesOption == 1 ? 1 : 2;
  const int32_t started = spread * kBoardSize;
  const int32_t lost = left < 0 ? started : started - left;
  for (int32_t i = 0; i < lost && i < started; ++i) DrawPiece(piece, CellSize * i / spread + 1, y);
}

void DrawGameScreen() {
  const int32_t w = ScreenWidth;
  const int32_t h = ScreenHeight;
  DrawTexture();
  BackBuffer.DrawImageKeyed(0, kBoardTop, w, w, BoardImage, SpriteKeyColour, 0, 0);

  const int32_t* c = kStatusColour;
  if (SideToMove == kBlack) DrawText(w / 2, kStatusTop, "Black moves", 1, c[0], c[1], c[2]);
  if (SideToMove == kWhite) DrawText(w / 2, kStatusTop, "White moves", 1, c[0], c[1], c[2]);

  DrawCells();

  // The lifted piece's home cell, or the cell the last move started from (off screen before the first move).
  DrawFrame(PieceSelected == 1 ? kBlueFrame : kGreenFrame, SelectedRow, SelectedCol);
  if (PieceSelected == 1) {
    DrawKeyed(SideToMove == kWhite ? kWhitePiece : kBlackPiece, PieceSize, PieceX(CursorCol), PieceY(CursorRow));
  }
  if (BlinkPhase < kCursorShownMs) DrawFrame(PieceSelected == 1 ? kWhiteFrame : kBlueFrame, CursorRow, CursorCol);

  DrawLostRow(kBlackPiece, PieceCount[kBlack + 1], w + kBlackLostBelowBoard);
  DrawLostRow(kWhitePiece, PieceCount[kWhite + 1], w + kWhiteLostBelowBoard);

  // A side down to fewer than 4 pieces has lost: the banner names the winner, in the winner's
  // colour. Play goes on and the banner stays while the count is that low.
  if (PieceCount[kWhite + 1] < kFewestPieces) DrawText(w / 2, h / 2 - kBannerAboveMiddle, "Black wins!", 1, 0, 0, 0);
  if (PieceCount[kBlack + 1] < kFewestPieces)
    DrawText(w / 2, h / 2 - kBannerAboveMiddle, "White wins!", 1, 255, 255, 255);
}

bool OnBoard(int32_t x, int32_t y) {
  return x >= 0 && x < kBoardExtent && y >= kBoardTop && y < kBoardTop + kBoardExtent;
}

static int32_t ClampToBoard(int32_t v) { return v < 0 ? 0 : v > kBoardSize - 1 ? kBoardSize - 1 : v; }

void NearestCell(int32_t x, int32_t y, int32_t* row, int32_t* col) {
  // Division truncates toward zero, so the pixels just left of or above the cells count as the
  // first cell, as the handheld had it.
  *col = ClampToBoard((x - kCellsLeft) / CellSize);
  *row = ClampToBoard((y - kCellsTop) / CellSize);
}

void RenderGameFrame() {
  BackBuffer.CopyFrom(Backdrop);
  DrawGameScreen();
  PresentFrame();
}
