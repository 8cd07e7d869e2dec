// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Input fuzzing: long random runs of every message the window procedure takes, on every device
// profile, checking the game's invariants after each one. Under the sanitizers any read or write
// outside an array stops the run. OXTAVEL_FUZZ_MESSAGES=N runs longer (default 200000 in all).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "game/state.h"
#include "game/turn.h"
#include "gfx/STGapiBuffer.h"
#include "device/device.h"
#include "device/gx.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "shell/shell.h"
#include "test_support.h"

namespace {

// Checks what must hold between any two messages; returns a description of the first breach.
std::string Breach() {
  int count[3] = {0, 0, 0};
  for (int r = 0; r < kBoardSize; ++r)
    for (int c = 0; c < kBoardStride; ++c) {
      int32_t v = Board[r][c];
      if (c >= kBoardSize && v != 0) return "a cell beyond column 8 was written";
      if (v < -1 || v > 1) return "a cell holds " + std::to_string(v);
      if (c < kBoardSize) ++count[v + 1];
    }
  if (SideToMove != kBlack && SideToMove != kWhite) return "SideToMove is " + std::to_string(SideToMove);
  if (PieceSelected) ++count[SideToMove + 1];
  bool started = PieceCount[0] > 0 || PieceCount[2] > 0;
  if (started && (count[0] != PieceCount[0] || count[2] != PieceCount[2]))
    return "counters " + std::to_string(PieceCount[0]) + "/" + std::to_string(PieceCount[2]) + " but board " +
           std::to_string(count[0]) + "/" + std::to_string(count[2]);
  if (CursorRow < 0 || CursorRow > 8 || CursorCol < 0 || CursorCol > 8)
    return "cursor at " + std::to_string(CursorRow) + "," + std::to_string(CursorCol);
  if (SelectedRow < 0 || SelectedRow > 8 || ((SelectedCol < 0 || SelectedCol > 8) && SelectedCol != kNone))
    return "selection at " + std::to_string(SelectedRow) + "," + std::to_string(SelectedCol);
  if (MenuItem < 0 || MenuItem > 4) return "menu item " + std::to_string(MenuItem);
  return {};
}

long MessageBudget() {
  const char* env = std::getenv("OXTAVEL_FUZZ_MESSAGES");
  long n = env ? std::atol(env) : 0;
  return n > 0 ? n : 200000;
}

// The keys a player is likely to press, plus any code at all now and then.
int RandomKey(std::mt19937& rng) {
  static const int common[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN,
                               VK_SPACE, VK_ESCAPE, 'J', 'K', 'L', 'I', VK_SHIFT, VK_LWIN, VK_F21, 0};
  if (rng() % 8 == 0) return static_cast<int>(rng() % 0x10000);
  return common[rng() % (sizeof common / sizeof common[0])];
}

}  // namespace

TEST(Fuzz, RandomMessagesKeepTheGameSoundOnEveryProfile) {
  const char* profiles[] = {"240x320", "240x240", "176x220", "176-raw240", "240x320-rotated"};
  const long perProfile = MessageBudget() / 5;
  SetDataDirectory(MakeTempDir());
  for (const char* profile : profiles) {
    SCOPED_TRACE(profile);
    SetUpScreen(profile);
    std::mt19937 rng(12345);
    InMenu = 1;
    BindingMode = 0;
    SwitchPage(0, 0);
    for (long i = 0; i < perProfile; ++i) {
      // Keep the display open: Exit and deactivation close or suspend it.
      if (i % 64 == 0 && !RawFrameBufferMode) {
        GXResume();
        GXOpenDisplay(nullptr, GX_FULLSCREEN);
      }
      // Now and then a fresh game, so that long runs see many positions and both piece counts.
      if (rng() % 4000 == 0) {
        PiecesOption = static_cast<int32_t>(rng() % 2);
        DifficultyLevel = static_cast<int32_t>(rng() % 3);
        NewGame();
        GameMode = static_cast<int32_t>(rng() % 2);
        InMenu = 0;
      }
      int x = static_cast<int>(rng() % 320) - 20;
      int y = static_cast<int>(rng() % 380) - 20;
      LPARAM point = MakePointParam(x, y);
      switch (rng() % 16) {
        case 0: case 1: case 2: case 3: case 4:
          MainWindowProc(nullptr, WM_TIMER, 10, 0);
          break;
        case 5: case 6: case 7:
          MainWindowProc(nullptr, WM_KEYDOWN, static_cast<WPARAM>(RandomKey(rng)), 0);
          break;
        case 8: case 9:
          MainWindowProc(nullptr, WM_KEYUP, static_cast<WPARAM>(RandomKey(rng)), 0);
          break;
        case 10:
          MainWindowProc(nullptr, WM_LBUTTONDOWN, 0, point);
          break;
        case 11:
          MainWindowProc(nullptr, WM_MOUSEMOVE, 0, point);
          break;
        case 12:
          MainWindowProc(nullptr, WM_LBUTTONUP, 0, point);
          break;
        case 13:
          MainWindowProc(nullptr, WM_COMMAND, rng() % 2 ? 1 : 40003, 0);
          break;
        case 14:
          if (rng() % 50 == 0) MainWindowProc(nullptr, WM_ACTIVATE, rng() % 2 ? WA_ACTIVE : WA_INACTIVE, 0);
          break;
        default:
          MainWindowProc(nullptr, WM_PAINT, 0, 0);
          break;
      }
      std::string breach = Breach();
      ASSERT_TRUE(breach.empty()) << "after message " << i << ": " << breach;
    }
  }
}
