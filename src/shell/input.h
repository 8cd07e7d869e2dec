// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Keys and stylus: each key press and stylus event handed to the screen that is up, and a tap
// the menus left turned into a key press.
#pragma once

#include <cstdint>

#include "device/device.h"

// The conversions that turn a pending tap into a key press: true, with the key, when one
// applies (the tap is then used up).
bool TakePendingTap(WPARAM* key);
void HandleKeyDown(int32_t key);
void HandleKeyUp(int32_t key);
void HandleStylus(UINT message, int32_t x, int32_t y);
