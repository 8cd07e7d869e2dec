// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six custom keys: all that the settings files need to know of the player's keys.
#pragma once

#include <cstdint>

// The six custom keys (-10 = unassigned), owned by the input handling.
extern int16_t KeyLeft;
extern int16_t KeyRight;
extern int16_t KeyUp;
extern int16_t KeyDown;
extern int16_t KeyPlay;
extern int16_t KeyExit;
