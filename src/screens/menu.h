// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The front end's menu pages: drawing, keys, stylus taps and the page switch.
#pragma once

#include <cstdint>

// The pages, by the numbers the state report shows.
constexpr int32_t kMainPage = 0;
constexpr int32_t kPlayPage = 1;
constexpr int32_t kHelpPage = 2;
constexpr int32_t kSettingsPage = 4;

// Page shown: kMainPage, kPlayPage, kHelpPage or kSettingsPage.
extern int32_t MenuPage;
// Highlighted entry, 0-3 (4 on the help page).
extern int32_t MenuItem;

// Draws the page of this tick, first handling a tap the stylus left and the level's wrap-around.
void MenuFrame();
// A key on the current page: moves the highlight, changes a setting or activates the entry.
void MenuKey(int32_t key);
// What the highlighted entry does: another page, a game, the key binding or the end.
void ActivateItem();
// Every way into a page, from another page or back from a game: shows the page with the entry
// highlighted, reloads the font and keeps the fifth career counter within the fourth; coming
// back from a game it also silences the game's sounds and starts the menu music from the top.
void SwitchPage(int32_t page, int32_t item);
