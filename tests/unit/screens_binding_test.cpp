// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The key-binding screen on each layout, clearing to black, and the exit sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "device/device.h"
#include "device/gx.h"
#include "screens/binding.h"
#include "screens/menu.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"
#include "test_support.h"

namespace {

// Checks full-screen pictures pixel by pixel against the images they come from. Each test sets up
// a layout by profile name, triggers the drawing, then takes a copy of the last presented frame.
// One helper proves that an image rectangle landed at its expected place, and the other that
// everything outside the listed rows stayed black; together they pin the picture. Screen, menu and
// buffer state is global, so each test ends by setting up 240x320 again.
struct Frame {
  std::vector<uint16_t> pixels;
  int width = 0, height = 0;
  uint16_t at(int x, int y) const { return pixels[y * width + x]; }
};

// With no frame to read, the pixel vector stays empty, so callers assert the width before trusting
// the contents.
Frame Shown() {
  Frame f;
  const uint16_t* p = LastFrame(&f.width, &f.height);
  if (p != nullptr) f.pixels.assign(p, p + f.width * f.height);
  return f;
}

// Compares the frame at (x, y) with the image rectangle (sx, sy, w x h); pixels of `key` are
// expected to be black (the screen behind them). Counts the pixels compared.
int MatchesImage(const Frame& f, const Image* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                 int32_t h, int32_t key) {
  int compared = 0;
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      // Positions off the screen are skipped and not counted. A rectangle wholly outside gives 0,
      // which is why callers require a result above 0.
      if (x + i < 0 || y + j < 0 || x + i >= f.width || y + j >= f.height) continue;
      const uint16_t s = image->pixels[(sy + j) * image->width + sx + i];
      const uint16_t want = s == key ? 0 : s;
      if (f.at(x + i, y + j) != want) {
        ADD_FAILURE() << "pixel " << x + i << "," << y + j << " is " << f.at(x + i, y + j) << ", not " << want;
        // Stops at the first mismatch, so a misplaced picture reports one failure instead of
        // thousands.
        return -1;
      }
      ++compared;
    }
  }
  return compared;
}

// Every pixel outside the given rows is black.
bool BlackOutside(const Frame& f, const std::vector<std::pair<int, int>>& bands) {
  for (int y = 0; y < f.height; ++y) {
    bool inside = false;
    // Bands are half-open: {15, 42} covers rows 15 to 56. An empty list demands a wholly black
    // frame.
    for (auto [top, rows] : bands) inside = inside || (y >= top && y < top + rows);
    if (inside) continue;
    for (int x = 0; x < f.width; ++x) {
      if (f.at(x, y) != 0) return false;
    }
  }
  return true;
}

TEST(BindingScreen, PromptForEachKeyOnEachLayout) {
  struct Case {
    const char* profile;
    int32_t x, titleY, promptY, logoY;
  };
  const Case cases[] = {{"240x320", 32, 15, 140, 300},
                        {"240x240", 32, 15, 140, 220},
                        {"176x220", 0, 15, 108, 200},
                        {"240x320-rotated", 32, 15, 140, 300}};
  for (const Case& c : cases) {
    SetUpScreen(c.profile);
    ASSERT_NE(BindingImage, nullptr);
    InMenu = 1;  // the binding screen does not care where it was started from
    for (int32_t index = 0; index < 6; ++index) {
      BindingIndex = index;
      DrawBindingScreen();
      const Frame f = Shown();
      ASSERT_EQ(f.width, ScreenWidth) << c.profile;
      EXPECT_GT(MatchesImage(f, BindingImage, c.x, c.titleY, 0, 0, 176, 42, SpriteKeyColour), 0) << c.profile;
      // Prompts are stacked in the image 25 rows apart from row 47: index 0 reads rows 47-71,
      // index 5 rows 172-196.
      EXPECT_GT(MatchesImage(f, BindingImage, c.x, c.promptY, 0, 47 + 25 * index, 176, 25, SpriteKeyColour), 0)
          << c.profile << " prompt " << index;
      EXPECT_GT(MatchesImage(f, BindingImage, c.x, c.logoY, 0, 222, 176, 20, SpriteKeyColour), 0) << c.profile;
      EXPECT_TRUE(BlackOutside(f, {{c.titleY, 42}, {c.promptY, 25}, {c.logoY, 20}})) << c.profile;
    }
  }
  SetUpScreen("240x320");
}

TEST(BindingScreen, ClearToBlackFillsTheWholeScreen) {
  for (const char* profile : {"240x320", "240x320-rotated", "176x220", "176-raw240"}) {
    SetUpScreen(profile);
    // Starts from a blend level other than the expected 32, so the check below proves that
    // ClearToBlack sets it.
    BackBuffer.blendLevel = 3;
    // Both offsets are relative to origin and inclusive, hence the <= in the loop.
    for (int32_t i = BackBuffer.minOffset; i <= BackBuffer.maxOffset; ++i) BackBuffer.origin[i] = 0xFFDF;
    ClearToBlack();
    EXPECT_EQ(BackBuffer.blendLevel, 32);
    PresentFrame();
    const Frame f = Shown();
    ASSERT_EQ(f.width, ScreenWidth) << profile;
    EXPECT_TRUE(BlackOutside(f, {})) << profile;
  }
  SetUpScreen("240x320");
}

// Exit shows the splash on black, writes the settings, waits a second and closes the display.
TEST(ExitSequence, SplashThenSettingsThenClose) {
  struct Case {
    const char* profile;
    int32_t x, y;
  };
  // The 176 x 135 splash is centred across: (240 - 176) / 2 = 32. Its top is 92 on the 240x240
  // layout too, where rows 92-226 still fit.
  for (const Case& c : {Case{"240x320", 32, 92}, Case{"176x220", 0, 42}, Case{"240x240", 32, 92}}) {
    SetUpScreen(c.profile);
    const std::string dir = MakeTempDir();
    SetDataDirectory(dir);
    DifficultyLevel = 2;
    PiecesOption = 0;
    InMenu = 1;
    SwitchPage(0, 3);
    const uint32_t before = GetTickCount();
    MenuKey(DefaultKeys.vkStart);  // Exit

    // Unsigned subtraction keeps the elapsed time right even if the tick counter wraps during the
    // wait.
    EXPECT_GE(GetTickCount() - before, 1000u) << c.profile;
    const Frame f = Shown();
    ASSERT_EQ(f.width, ScreenWidth);
    ASSERT_NE(SplashImage, nullptr);
    // Key -1 equals no 16-bit pixel, so every splash pixel is compared as it is.
    EXPECT_GT(MatchesImage(f, SplashImage, c.x, c.y, 0, 0, 176, 135, -1), 0) << c.profile;
    EXPECT_TRUE(BlackOutside(f, {{c.y, 135}})) << c.profile;
    for (const char* name : {"record.dat", "sound.dat", "career.dat", "keys.dat", "keys2.dat", "keys3.dat"}) {
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / name)) << name;
    }
    EXPECT_EQ(GXBeginDraw(), nullptr) << "the display is still open";
  }
  SetUpScreen("240x320");
}

}  // namespace
