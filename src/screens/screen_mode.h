// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Which screen is up (the menus, a game, the key-binding screen) and the display's default keys
// that every screen reads.
#pragma once

#include <cstdint>

#include "device/gx.h"

// 1 while the front end runs, 0 while a game runs.
extern int32_t InMenu;
// 1 while the key-binding screen waits for keys.
extern int32_t BindingMode;
// The display API's default keys, asked for once the display is open.
extern GXKeyList DefaultKeys;
