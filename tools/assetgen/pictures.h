// Every picture of the game, each made from scratch at its resource size.
#pragma once

#include "picture.h"

namespace assetgen {

// Game screen: background boards, the board, the piece sheet, the window icon.
Picture TexturePicture();    // 247, 240 x 360, rows 0-59 repeat
Picture BoardPicture();      // 336, 240 x 240, keyed corners
Picture PieceSheetPicture(); // 337, 60 x 116, keyed
Picture IconPicture();       // 101, 64 x 64

// A round stone of one side, 24 x 24 on the key colour (+1 white, -1 black).
Picture StonePicture(int side, int size);

// Menus and the screens around them.
Picture TitleBannerPicture();    // 249, 240 x 77
Picture BottomBarPicture();      // 248, 240 x 48
Picture ItemPlankPicture();      // 250, 160 x 32, keyed
Picture SelectedPlankPicture();  // 251, 200 x 32, keyed
Picture BindingPicture();        // 204, 176 x 245, keyed, shown on black
Picture SplashPicture();         // 302, 176 x 135, shown on black
Coverage LogoStripCoverage();    // 253, 175 x 23, drawn tinted

}  // namespace assetgen
