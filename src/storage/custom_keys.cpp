// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six custom keys: all that the settings files need to know of the player's keys.
#include "storage/custom_keys.h"

// The six custom keys, unassigned until the settings files are read.
int16_t KeyLeft = kUnassignedKey;
int16_t KeyRight = kUnassignedKey;
int16_t KeyUp = kUnassignedKey;
int16_t KeyDown = kUnassignedKey;
int16_t KeyPlay = kUnassignedKey;
int16_t KeyExit = kUnassignedKey;

int16_t* const CustomKeys[kCustomKeyCount] = {&KeyLeft, &KeyRight, &KeyUp, &KeyDown, &KeyPlay, &KeyExit};
