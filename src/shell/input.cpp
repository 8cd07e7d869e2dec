// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Keys and stylus: each press handed to the binding screen, the menus or the game's requests;
// taps turned into key presses.
#include "shell/input.h"

#include "game/turn.h"
#include "screens/binding.h"
#include "screens/game_screen.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "storage/custom_keys.h"
#include "shell/friend_game.h"
#include "shell/kept_game.h"

// 1 while a stylus press that began on the board in a game is held; a press anywhere else is
// ignored until it is released.
static int32_t StylusOnBoard = 0;

// Shift, the Windows key and F21 reach no screen.
static bool Ignored(int32_t key) { return key == VK_SHIFT || key == VK_LWIN || key == VK_F21; }

bool TakePendingTap(WPARAM* key) {
  bool converted = false;
  if (StylusTap.entryHit()) {
    *key = static_cast<WPARAM>(static_cast<uint16_t>(InMenu == 1 ? DefaultKeys.vkStart : DefaultKeys.vkA));
    converted = true;
  }
  if (StylusTap.TakeSeen()) {
    *key = static_cast<WPARAM>(static_cast<uint16_t>(DefaultKeys.vkA));
    converted = true;
  }
  return converted;
}

// The player leaves the game for the page it was started from: nothing of it is kept.
static void LeaveGame() {
  LeaveFriendGame();
  ForgetKeptGame();
  SwitchPage(MenuPage, MenuItem);
}

// In a game a key only sets a request; the first matching row wins.
static void GameKey(int16_t key) {
  const GXKeyList& d = DefaultKeys;
  if (key == KeyExit)
    LeaveGame();
  else if (key == KeyLeft || key == d.vkLeft)
    HeldLeft = 1;
  else if (key == KeyRight || key == d.vkRight)
    HeldRight = 1;
  else if (key == KeyPlay)
    ActionRequest = 1;
  else if (key == KeyUp || key == d.vkUp)
    HeldUp = 1;
  else if (key == KeyDown || key == d.vkDown)
    HeldDown = 1;
  else if (key == d.vkA || key == d.vkB)
    LeaveGame();
}

void HandleKeyDown(int32_t code) {
  int16_t key = static_cast<int16_t>(code);
  if (Ignored(key)) return;
  if (BindingMode == 1)
    BindKey(key);
  else if (InMenu == 1)
    MenuKey(key);
  else
    GameKey(key);
}

void HandleKeyUp(int32_t code) {
  int16_t key = static_cast<int16_t>(code);
  if (Ignored(key) || BindingMode == 1) return;
  const GXKeyList& d = DefaultKeys;
  if (key == KeyLeft || key == d.vkLeft) HeldLeft = 0;
  if (key == KeyRight || key == d.vkRight) HeldRight = 0;
  if (key == KeyUp || key == d.vkUp) HeldUp = 0;
  if (key == KeyDown || key == d.vkDown) HeldDown = 0;
}

void HandleStylus(UINT message, int32_t x, int32_t y) {
  int32_t row = 0;
  int32_t col = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      StylusOnBoard = InMenu == 0 && OnBoard(x, y);
      if (StylusOnBoard) {
        NearestCell(x, y, &row, &col);
        StylusDown(row, col);
      }
      StylusTap.Drop();
      break;
    case WM_MOUSEMOVE:
      // A drag that leaves the board keeps following the nearest cell.
      if (InMenu == 0 && StylusOnBoard) {
        NearestCell(x, y, &row, &col);
        StylusMoved(row, col);
      }
      StylusTap.Drop();
      break;
    case WM_LBUTTONUP:
      StylusTap.Release(x, y);
      // On the help page a tap anywhere goes back to the main page.
      if (MenuPage == kHelpPage) {
        SwitchPage(kMainPage, 0);
        StylusTap.Drop();
      }
      if (InMenu == 0) {
        StylusTap.Drop();
        if (StylusOnBoard) StylusUp();
      }
      StylusOnBoard = 0;
      break;
    default:
      break;
  }
}
