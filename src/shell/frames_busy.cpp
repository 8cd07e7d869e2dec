// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Whether the coming frames will change the picture by themselves, asked by the device's timer.
#include "shell/frames_busy.h"

#include "game/state.h"
#include "game/turn.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"

// The device may slow its timer while the picture stands still; the game tells it which of its
// states are carried forward by the next tick rather than by the clock. Everything else that
// changes by itself (the cursor's blink, the music) reads the clock and needs no tick on time.
bool FramesBusy() {
  // A tap becomes a key press with the next message, on whatever screen.
  if (StylusTap.entryHit() || StylusTap.stage() == MenuTap::Stage::kSeen) return true;
  // The binding screen changes only when a key is taken.
  if (BindingMode == 1) return false;
  // In the menus the next frame judges a waiting tap and wraps a level a key left out of range.
  if (InMenu == 1) return StylusTap.awaitingLook() || DifficultyLevel < 0 || DifficultyLevel > 2;
  // In a game: a pending action or step, a lifted piece, the computer to move.
  return ActionRequest == 1 || HeldUp == 1 || HeldDown == 1 || HeldLeft == 1 || HeldRight == 1 ||
         PieceSelected == 1 || (GameMode == 0 && SideToMove == ComputerSide);
}
