// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six custom keys: all that the settings files need to know of the player's keys.
#pragma once

#include <cstdint>

#include "game/state.h"

// An unassigned custom key, as the handheld kept it (the same -10 as the game's "none").
constexpr int16_t kUnassignedKey = static_cast<int16_t>(kNone);

// The six custom keys, read and written by the settings files, bound on the binding screen.
extern int16_t KeyLeft;
extern int16_t KeyRight;
extern int16_t KeyUp;
extern int16_t KeyDown;
extern int16_t KeyPlay;
extern int16_t KeyExit;

// The six in the binding screen's order: Left, Right, Up, Down, Play, Exit.
constexpr int kCustomKeyCount = 6;
extern int16_t* const CustomKeys[kCustomKeyCount];
