// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Start-up on every device profile: the layout chosen from what the display reports, the splash
// presented where it belongs before anything else, and the main menu waiting with the defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "gfx/layout.h"
#include "device/device.h"
#include "device/gx.h"
#include "device/profile.h"
#include "screens/font.h"
#include "screens/menu.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "shell/shell.h"
#include "storage/custom_keys.h"
#include "test_support.h"

namespace {

// True when the presented picture shows the splash, pixel for pixel, with its top-left at (x, y).
bool ShowsSplashAt(int x, int y) {
  int w = 0, h = 0;
  const uint16_t* frame = LastFrame(&w, &h);
  if (!frame || !SplashImage || !SplashImage->pixels) return false;
  for (int sy = 0; sy < SplashImage->height; ++sy)
    for (int sx = 0; sx < SplashImage->width; ++sx) {
      int fx = x + sx, fy = y + sy;
      if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
      if (frame[fy * w + fx] != SplashImage->pixels[sy * SplashImage->width + sx]) return false;
    }
  return true;
}

}  // namespace

TEST(StartUp, EachProfileGetsItsLayoutAndTheSplashInItsPlace) {
  struct Case {
    const char* profile;
    int displayMode, layoutOffset, rawMode, width, height, shownWidth, shownHeight, splashX, splashY;
  } cases[] = {
      {"240x320", 0, 0, 0, 240, 320, 240, 320, 32, 92},
      {"240x240", 2, 0, 0, 240, 240, 240, 240, 32, 92},
      {"176x220", 1, 20, 0, 176, 220, 176, 220, 0, 42},
      {"176-raw240", 3, 0, 1, 240, 320, 240, 320, 32, 92},
      {"240x320-rotated", 0, 0, 0, 240, 320, 240, 320, 32, 92},
  };
  SetDataDirectory(MakeTempDir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    SelectProfile(FindProfile(c.profile));
    GXCloseDisplay();
    ReconstructDisplayBuffers();
    PiecesOption = 7;
    ASSERT_EQ(StartUp(nullptr), 1);
    EXPECT_EQ(DisplayMode, c.displayMode);
    EXPECT_EQ(LayoutOffset, c.layoutOffset);
    EXPECT_EQ(RawFrameBufferMode, c.rawMode);
    EXPECT_EQ(ScreenWidth, c.width);
    EXPECT_EQ(ScreenHeight, c.height);
    // The splash is the only frame presented so far; the device shows it upright.
    int w = 0, h = 0;
    LastFrame(&w, &h);
    EXPECT_EQ(w, c.shownWidth);
    EXPECT_EQ(h, c.shownHeight);
    EXPECT_TRUE(ShowsSplashAt(c.splashX, c.splashY));
    // The main page waits, with the defaults of an empty data folder.
    EXPECT_EQ(InMenu, 1);
    EXPECT_EQ(MenuPage, 0);
    EXPECT_EQ(MenuItem, 0);
    EXPECT_EQ(PiecesOption, 1);
    EXPECT_EQ(KeyPlay, VK_APP1);
    EXPECT_EQ(KeyExit, VK_ESCAPE);
    EXPECT_EQ(DefaultKeys.vkStart, VK_RETURN);
    EXPECT_EQ(SpriteKeyColour, 0x8010);
  }
}

TEST(StartUp, TheSeedComesFromTheClock) {
  SetDataDirectory(MakeTempDir());
  SelectProfile(FindProfile("240x320"));
  GXCloseDisplay();
  ReconstructDisplayBuffers();
  Sleep(1234);
  uint32_t now = GetTickCount();
  ASSERT_EQ(StartUp(nullptr), 1);
  int first = RuntimeRand();
  RuntimeSeed(now);
  EXPECT_EQ(first, RuntimeRand());
}

// Pictures that could not be loaded are null: every screen is drawn without them, nothing fails.
TEST(StartUp, EveryScreenRunsWithNoPicturesAtAll) {
  SetDataDirectory(MakeTempDir());
  SetUpScreen("240x320");
  Image** pictures[] = {&SplashImage, &LogoStrip, &BindingImage, &TextureImage, &BottomBar,    &TitleBanner,
                        &ItemPlank,   &SelectedPlank, &BoardImage, &PieceSheet, &FontImage};
  for (Image** p : pictures) {
    ReleaseImage(*p);
    *p = nullptr;
  }
  for (int32_t& w : GlyphWidth) w = 0;
  InMenu = 1;
  BindingMode = 0;
  StylusTap = MenuTap{};
  SwitchPage(0, 0);
  const WPARAM keys[] = {VK_RETURN, VK_RETURN, VK_APP2, VK_LEFT, VK_DOWN, VK_RETURN, VK_DOWN, VK_DOWN, VK_RETURN};
  for (WPARAM k : keys) {
    MainWindowProc(nullptr, WM_KEYDOWN, k, 0);
    MainWindowProc(nullptr, WM_TIMER, 10, 0);
  }
  EXPECT_EQ(BindingMode, 1);  // the binding screen, drawn without its picture
  for (WPARAM k : {'J', 'K', 'L', 'I', 'O', 'P'}) MainWindowProc(nullptr, WM_KEYDOWN, k, 0);
  MainWindowProc(nullptr, WM_TIMER, 10, 0);
  EXPECT_EQ(BindingMode, 0);
  int w = 0, h = 0;
  const uint16_t* frame = LastFrame(&w, &h);
  ASSERT_NE(frame, nullptr);
  // The title, planks and texture are missing; the font comes back at every page switch, so only
  // text may stand on the black backdrop. Above the first label there is none.
  for (int i = 0; i < w * 70; ++i) ASSERT_EQ(frame[i], 0) << "at " << i % w << "," << i / w;
}

// Displays no model of the table has. A landscape 320 x 240 display gets the 240 x 240 layout
// and runs in its left part; displays too small for their layout's picture, or not 16 bits a
// pixel, are refused with the profile's name before anything opens.
TEST(StartUp, DisplaysOffTheTableRunInALayoutThatFitsOrAreRefused) {
  struct Case {
    DeviceProfile profile;
    int displayMode, width, height;
    const char* problem;  // null when the device runs
  };
  // Kept for the whole run: the device keeps each model's memory by the profile's address.
  static const Case cases[] = {
      {{"320x240-landscape", {320, 240, 2, 640, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0}, 2, 240, 240,
       nullptr},
      {{"480x640", {480, 640, 2, 960, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0}, 0, 240, 320, nullptr},
      {{"176x176", {176, 176, 2, 352, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0}, 1, 176, 220,
       "the 176x176 device cannot show the game: its display (176 x 176) is smaller than the 176 x 220 picture"},
      {{"128x160", {128, 160, 2, 256, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0}, 0, 240, 320,
       "its display (128 x 160) is smaller than the 240 x 320 picture"},
      {{"240x320-8bit", {240, 320, 1, 240, 8, kfPalette}, false, 0, 0, 0, 0}, 0, 240, 320,
       "its display has 8 bits a pixel; the game draws 16"},
      {{"176-raw240x240", {176, 220, 2, 352, 16, kfDirect565 | kfDirect}, true, 240, 240, 2, 480}, 3, 240, 320,
       "its raw frame buffer (240 x 240, 16 bits a pixel) cannot hold the 240 x 320 picture"},
  };
  SetDataDirectory(MakeTempDir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.name);
    SelectProfile(&c.profile);
    GXCloseDisplay();
    ReconstructDisplayBuffers();
    RawFrameBufferInfo raw = {};
    QueryRawFrameBuffer(&raw);
    const ScreenLayout layout = DecideLayout(GXGetDisplayProperties(), raw);
    EXPECT_EQ(layout.displayMode, c.displayMode);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    // The buffers measure the same screen as the layout.
    EXPECT_EQ(ScreenWidth, c.width);
    EXPECT_EQ(ScreenHeight, c.height);
    const std::string problem = DeviceProblem();
    if (c.problem) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_NE(problem.find(c.profile.name), std::string::npos) << problem;
      continue;
    }
    EXPECT_EQ(problem, "");
    // Start-up, the menus and a game, every frame copied to the device (ASan watches the ends).
    ASSERT_EQ(StartUp(nullptr), 1);
    EXPECT_EQ(DisplayMode, c.displayMode);
    EXPECT_TRUE(ShowsSplashAt(32, 92));
    for (WPARAM k : {VK_RETURN, VK_RETURN, VK_UP, VK_APP1}) {
      MainWindowProc(nullptr, WM_KEYDOWN, k, 0);
      MainWindowProc(nullptr, WM_TIMER, 10, 0);
    }
    EXPECT_EQ(InMenu, 0);
    int w = 0, h = 0;
    LastFrame(&w, &h);
    EXPECT_EQ(w, static_cast<int>(c.profile.display.cxWidth));
    EXPECT_EQ(h, static_cast<int>(c.profile.display.cyHeight));
    ShutDown();
  }
  SelectProfile(FindProfile("240x320"));
  GXCloseDisplay();
  ReconstructDisplayBuffers();
}
