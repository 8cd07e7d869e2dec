// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The application shell: the window, its procedure and frame loop, start-up and shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/STGapiBuffer.h"
#include "platform/device.h"
#include "platform/gx.h"

// 1 while the front end runs, 0 while a game runs.
extern int32_t InMenu;
// 1 while the key-binding screen waits for keys.
extern int32_t BindingMode;
// The program's window.
extern HWND MainWindow;

// Layout chosen at start-up.
extern int32_t LayoutOffset;  // 20 on the 176 x 220 layout, else 0
extern int32_t DisplayMode;
// True on the small layout of the 176 x 220 screen (menus and pictures moved up).
bool SmallLayout();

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
// The display API's default keys.
extern GXKeyList DefaultKeys;

// Runs the program: window, message loop, shutdown. Returns the exit code.
int GameMain();
int CreateMainWindow();
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RunFrame();
// Returns 0 when the display could not be opened.
int StartUp(HWND window);
void ShutDown();
// Loads every picture of the table, the key colour and the font (part of StartUp).
void LoadPictures();
// Chooses the layout from what the display reports: ScreenWidth/Height, LayoutOffset, RawFrameBufferMode, DisplayMode.
void ChooseLayout();
// Empty when the chosen device profile can show the picture its layout draws; otherwise one
// sentence naming the profile and what is wrong. Asked before the device opens anything.
std::string DeviceProblem();
