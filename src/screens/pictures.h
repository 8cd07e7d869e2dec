// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The pictures every screen draws and the layout they are drawn in: chosen and loaded at
// start-up, kept for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/STGapiBuffer.h"

// Layout chosen at start-up.
extern int32_t LayoutOffset;  // kSmallLayoutOffset on the 176 x 220 layout, else 0
extern int32_t DisplayMode;
// How far the small layout of the 176 x 220 screen moves the menus and pictures up.
constexpr int32_t kSmallLayoutOffset = 20;
// True on the small layout of the 176 x 220 screen (menus and pictures moved up).
bool SmallLayout();
// Chooses the layout from what the display reports: ScreenWidth/Height, LayoutOffset, RawFrameBufferMode, DisplayMode.
void ChooseLayout();
// Empty when the chosen device profile can show the picture its layout draws; otherwise one
// sentence naming the profile and what is wrong. Asked before the device opens anything.
std::string DeviceProblem();

// Pictures loaded at start-up and kept for the whole run.
extern Image* SplashImage;
extern Image* LogoStrip;
extern Image* BindingImage;
extern Image* TextureImage;
extern Image* BottomBar;
extern Image* TitleBanner;
extern Image* ItemPlank;
extern Image* SelectedPlank;
extern Image* BoardImage;
extern Image* PieceSheet;
// The transparent colour of the keyed pictures: RGB (128, 0, 128).
extern uint16_t SpriteKeyColour;

// Loads a bitmap resource as an image in the display's format (null when it cannot be had).
Image* LoadPicture(int id);
// Replaces a kept picture (start-up runs once; tests bring the device up again and again).
void ReloadPicture(Image** slot, int id);
// Loads every picture of the table, the key colour and the font (part of StartUp).
void LoadPictures();

// The wooden texture behind the menus and the game: its first rows repeated down to row 320,
// whatever the screen height.
void DrawTexture();
// The splash picture, centred, where the start and the exit show it on black.
void DrawSplash();
