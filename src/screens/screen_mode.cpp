// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Which screen is up and the display's default keys.
#include "screens/screen_mode.h"

// 1 while the front end runs, 0 while a game runs.
int32_t InMenu = 1;
// 1 while the key-binding screen waits for keys.
int32_t BindingMode = 0;
// The display API's default keys.
GXKeyList DefaultKeys = {};
