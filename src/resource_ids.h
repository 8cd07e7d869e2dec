// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The numbers of the bitmap resources the executable carries. The asset generator writes each
// picture to assets/NNN.bmp under its number, the build embeds those files keyed by NNN, and the
// game and the window load them by the same numbers. One list, so that a picture cannot be
// written under one number and looked for under another.
#pragma once

namespace resource_id {

constexpr int kWindowIcon = 101;      // 64 x 64, the window's and the desktop's icon
constexpr int kBindingPicture = 204;  // 176 x 245, keyed: the key-binding screen
constexpr int kTexture = 247;         // 240 x 360: the menus' wooden background
constexpr int kBottomBar = 248;       // 240 x 48: the bar under the menus
constexpr int kTitleBanner = 249;     // 240 x 77: the title over the menus
constexpr int kItemPlank = 250;       // 160 x 32, keyed: a menu entry
constexpr int kSelectedPlank = 251;   // 200 x 32, keyed: the highlighted menu entry
constexpr int kLogoStrip = 253;       // 175 x 23, grey levels drawn tinted: the studio's name
constexpr int kFontStrip = 254;       // the font's glyphs side by side, measured when loaded
constexpr int kSplash = 302;          // 176 x 135: shown on black at start and at exit
constexpr int kBlackBackdrop = 308;   // 240 x 320, all black: every frame starts from it
constexpr int kBoard = 336;           // 240 x 240, keyed corners: the board
constexpr int kPieceSheet = 337;      // 60 x 116, keyed: the pieces and marks

}  // namespace resource_id
