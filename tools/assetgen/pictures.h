// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Every picture of the game, each made from scratch at its resource size.
#pragma once

#include "picture.h"

namespace assetgen {

// Game screen: background boards, the board, the piece sheet, the window icon.
Picture TexturePicture();    // kTexture, 240 x 360, rows 0-59 repeat
Picture BoardPicture();      // kBoard, 240 x 240, keyed corners
Picture PieceSheetPicture(); // kPieceSheet, 60 x 116, keyed
Picture IconPicture();       // kWindowIcon, 64 x 64

// A round stone of one side, 24 x 24 on the key colour (+1 white, -1 black).
Picture StonePicture(int side, int size);

// Menus and the screens around them.
Picture TitleBannerPicture();    // kTitleBanner, 240 x 77
Picture BottomBarPicture();      // kBottomBar, 240 x 48
Picture ItemPlankPicture();      // kItemPlank, 160 x 32, keyed
Picture SelectedPlankPicture();  // kSelectedPlank, 200 x 32, keyed
Picture BindingPicture();        // kBindingPicture, 176 x 245, keyed, shown on black
Picture SplashPicture();         // kSplash, 176 x 135, shown on black
Coverage LogoStripCoverage();    // kLogoStrip, 175 x 23, drawn tinted

}  // namespace assetgen
