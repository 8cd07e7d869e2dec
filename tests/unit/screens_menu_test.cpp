// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The menu pages driven through MenuKey, MenuFrame and SwitchPage: texts, keys, taps, settings, games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "platform/gx.h"
#include "screens/font.h"
#include "screens/menu.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "storage/settings.h"
#include "test_support.h"

namespace {

struct TextCall {
  int32_t x, y;
  std::string text;
  int32_t alignment, red, green, blue;
  bool operator==(const TextCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TextCall& t) {
  return os << "(" << t.x << "," << t.y << " \"" << t.text << "\" a" << t.alignment << " " << t.red << ","
            << t.green << "," << t.blue << ")";
}
std::vector<TextCall> texts;
void Record(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t r, int32_t g, int32_t b) {
  texts.push_back({x, y, text, alignment, r, g, b});
}

TextCall Label(int32_t x, int32_t y, const char* text) { return {x, y, text, 0, 219, 201, 166}; }
TextCall Line(int32_t x, int32_t y, const char* text, int32_t alignment = 1) {
  return {x, y, text, alignment, 90, 57, 33};
}

// One menu frame; returns what it wrote.
std::vector<TextCall> Frame() {
  texts.clear();
  TextObserver = Record;
  MenuFrame();
  TextObserver = nullptr;
  return texts;
}

std::vector<std::string> Strings(const std::vector<TextCall>& calls) {
  std::vector<std::string> out;
  for (const TextCall& t : calls) out.push_back(t.text);
  return out;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { Start("240x320"); }
  void Start(const char* profile) {
    SetUpScreen(profile);
    DefaultKeys = GXGetDefaultKeys(GX_NORMALKEYS);
    KeyLeft = KeyRight = KeyUp = KeyDown = KeyPlay = KeyExit = kNone;
    BindingMode = 0;
    PendingActivate = TapX = TapY = TapWaiting = 0;
    DifficultyLevel = 0;
    PiecesOption = 1;
    InMenu = 1;
    SwitchPage(0, 0);
  }
  const GXKeyList& d = DefaultKeys;
};

TEST_F(MenuTest, PagesShowEntriesAndExplanations) {
  struct Case {
    const char* profile;
    int32_t page, item, level, pieces;
    std::vector<TextCall> expected;
  };
  const Case cases[] = {
      {"240x320", 0, 0, 0, 1,
       {Label(36, 81, "Play"), Label(20, 122, "Setting"), Label(20, 163, "Help"), Label(20, 204, "Exit"),
        Line(120, 231, "Start a new"), Line(120, 251, "game")}},
      {"240x320", 0, 3, 0, 1,
       {Label(20, 81, "Play"), Label(20, 122, "Setting"), Label(20, 163, "Help"), Label(36, 204, "Exit"),
        Line(120, 231, "Exit to"), Line(120, 251, "Windows Mobile")}},
      {"240x320", 0, 2, 0, 1,
       {Label(20, 81, "Play"), Label(20, 122, "Setting"), Label(36, 163, "Help"), Label(20, 204, "Exit"),
        Line(120, 231, "Help and rules"), Line(120, 251, "of the game")}},
      {"240x320", 1, 1, 0, 1,
       {Label(20, 81, "1 player"), Label(36, 122, "2 players"), Label(20, 204, "Back"),
        Line(120, 231, "Start the game"), Line(120, 251, "of Oxtavel")}},
      {"240x320", 1, 0, 0, 1,
       {Label(36, 81, "1 player"), Label(20, 122, "2 players"), Label(20, 204, "Back"),
        Line(120, 231, "Start the game"), Line(120, 251, "of Oxtavel")}},
      {"240x320", 4, 2, 1, 0,
       {Label(20, 81, "Medium"), Label(20, 122, "18 pieces"), Label(36, 163, "Controls"), Label(20, 204, "Back"),
        Line(120, 231, "Set the game"), Line(120, 251, "controls")}},
      {"240x320", 4, 0, 0, 1,
       {Label(36, 81, "Easy"), Label(20, 122, "9 pieces"), Label(20, 163, "Controls"), Label(20, 204, "Back"),
        Line(120, 231, "Difficulty"), Line(120, 251, "level of AI")}},
      {"240x240", 4, 3, 2, 1,
       {Label(20, 81, "Difficult"), Label(20, 122, "9 pieces"), Label(20, 163, "Controls"), Label(36, 204, "Back"),
        Line(120, 231, "Back to the"), Line(120, 251, "previous menu")}},
      {"176x220", 0, 1, 0, 1,
       {Label(20, 56, "Play"), Label(36, 87, "Setting"), Label(20, 118, "Help"), Label(20, 149, "Exit"),
        Line(88, 176, "Set controls,"), Line(88, 196, "difficulty...")}},
      {"176x220", 4, 1, 2, 1,
       {Label(20, 56, "Difficult"), Label(36, 87, "9 pieces"), Label(20, 118, "Controls"), Label(20, 149, "Back"),
        Line(88, 176, "Number of pieces"), Line(88, 196, "of each players")}},
      {"176x220", 1, 3, 0, 1,
       {Label(20, 56, "1 player"), Label(20, 87, "2 players"), Label(36, 149, "Back"),
        Line(88, 176, "Back to the"), Line(88, 196, "previous menu")}},
  };
  for (const Case& c : cases) {
    Start(c.profile);
    DifficultyLevel = c.level;
    PiecesOption = c.pieces;
    SwitchPage(c.page, c.item);
    EXPECT_EQ(Frame(), c.expected) << c.profile << " page " << c.page << " item " << c.item;
  }
}

TEST_F(MenuTest, HelpPageText) {
  struct Case {
    const char* profile;
    int32_t top;
  };
  for (const Case& c : {Case{"240x320", 71}, Case{"176x220", 16}}) {
    Start(c.profile);
    SwitchPage(2, 4);
    const std::vector<const char*> lines = {
        "    Move your pieces", "like a chess rook.",   "Capture one or",    "several aligned",
        "opponent\x92s pieces", "by catching them",     "between 2 of yours.", "    The first player",
        "who has less than",    "4 pieces looses."};
    std::vector<TextCall> expected;
    for (size_t i = 0; i < lines.size(); ++i) {
      expected.push_back(Line(5, c.top + 20 * static_cast<int32_t>(i), lines[i], 0));
    }
    EXPECT_EQ(Frame(), expected) << c.profile;
  }
}

// Pictures of the page: title banner and planks where each layout puts them.
TEST_F(MenuTest, PlanksAndTitleInBothLayouts) {
  struct Case {
    const char* profile;
    int32_t tops[4];
    int32_t sourceRow, height;
    int32_t titleX, titleY, titleRows;
  };
  const Case cases[] = {{"240x320", {75, 116, 157, 198}, 0, 32, 0, 0, 75},
                        {"176x220", {55, 86, 117, 148}, 7, 22, 50, 20, 50}};
  for (const Case& c : cases) {
    Start(c.profile);
    SwitchPage(0, 2);
    Frame();
    int w = 0, h = 0;
    const uint16_t* f = LastFrame(&w, &h);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(w, ScreenWidth);
    ASSERT_TRUE(ItemPlank && SelectedPlank && TitleBanner);
    int checked = 0;
    for (int32_t i = 0; i < 4; ++i) {
      const Image* plank = i == 2 ? SelectedPlank : ItemPlank;
      const int32_t sourceX = i == 2 ? 10 : 0;
      for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < 16; ++x) {  // left of every label
          const uint16_t s = plank->pixels[(c.sourceRow + y) * plank->width + sourceX + x];
          if (s == SpriteKeyColour) continue;
          ++checked;
          ASSERT_EQ(f[(c.tops[i] + y) * w + x], s) << c.profile << " entry " << i << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(checked, 200);
    for (int32_t y = 0; y < c.titleRows; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        ASSERT_EQ(f[y * w + x], TitleBanner->pixels[(c.titleY + y) * TitleBanner->width + c.titleX + x])
            << c.profile << " title at " << x << "," << y;
      }
    }
    for (uint16_t p : std::vector<uint16_t>(f, f + w * h)) ASSERT_NE(p, 0x8010) << c.profile;
  }
}

TEST_F(MenuTest, UpAndDownWrap) {
  enum Dir { kUp, kDown };
  struct Case {
    int32_t page, from;
    Dir dir;
    int32_t to;
  };
  const Case cases[] = {
      {0, 0, kUp, 3},   {0, 3, kDown, 0}, {0, 1, kDown, 2}, {0, 2, kUp, 1},   {1, 1, kDown, 3},
      {1, 3, kUp, 1},   {1, 0, kUp, 3},   {1, 3, kDown, 0}, {1, 0, kDown, 1}, {4, 0, kUp, 3},
      {4, 2, kDown, 3}, {4, 3, kDown, 0}, {2, 4, kUp, 3},   {2, 4, kDown, 3}, {2, 3, kDown, 3},
  };
  for (const Case& c : cases) {
    SwitchPage(c.page, c.from);
    MenuKey(c.dir == kUp ? d.vkUp : d.vkDown);
    EXPECT_EQ(MenuPage, c.page);
    EXPECT_EQ(MenuItem, c.to) << "page " << c.page << " from " << c.from;
  }
  // The custom keys move the highlight the same way.
  KeyUp = 'W';
  KeyDown = 'S';
  SwitchPage(1, 0);
  MenuKey('S');
  EXPECT_EQ(MenuItem, 1);
  MenuKey('S');
  EXPECT_EQ(MenuItem, 3);
  MenuKey('W');
  EXPECT_EQ(MenuItem, 1);
}

TEST_F(MenuTest, LeftOnEachPage) {
  struct Case {
    int32_t page, item;
    int32_t page2, item2, level;
  };
  const Case cases[] = {{0, 1, 0, 1, 0}, {0, 3, 0, 3, 0}, {1, 3, 0, 0, 0}, {1, 1, 0, 0, 0},
                        {2, 4, 0, 0, 0}, {4, 0, 4, 0, -1}, {4, 2, 4, 2, 0}};
  for (const Case& c : cases) {
    DifficultyLevel = 0;
    SwitchPage(c.page, c.item);
    MenuKey(d.vkLeft);
    EXPECT_EQ(MenuPage, c.page2) << c.page << "/" << c.item;
    EXPECT_EQ(MenuItem, c.item2) << c.page << "/" << c.item;
    EXPECT_EQ(DifficultyLevel, c.level) << c.page << "/" << c.item;
    EXPECT_EQ(InMenu, 1);
  }
}

// Escape goes back to the main page and never activates, even when a custom key shares its code.
TEST_F(MenuTest, EscapeGoesBackAndNeverActivates) {
  struct Case {
    int32_t page, item;
    int32_t page2, item2;
  };
  const Case cases[] = {{0, 0, 0, 0}, {0, 3, 0, 3}, {1, 0, 0, 0}, {1, 1, 0, 0}, {2, 4, 0, 0},
                        {4, 0, 0, 0}, {4, 2, 0, 0}};
  for (int32_t bound : {kNone, int32_t{VK_ESCAPE}}) {
    KeyPlay = KeyRight = static_cast<int16_t>(bound);
    for (const Case& c : cases) {
      SwitchPage(c.page, c.item);
      MenuKey(VK_ESCAPE);
      EXPECT_EQ(MenuPage, c.page2) << c.page << "/" << c.item << " bound " << bound;
      EXPECT_EQ(MenuItem, c.item2) << c.page << "/" << c.item << " bound " << bound;
      EXPECT_EQ(InMenu, 1);
      EXPECT_EQ(BindingMode, 0);
      EXPECT_EQ(DifficultyLevel, 0);
    }
  }
}

TEST_F(MenuTest, ActivationKeys) {
  KeyRight = 'D';
  KeyPlay = 'P';
  for (int32_t key : {int32_t{d.vkStart}, int32_t{d.vkRight}, int32_t{d.vkA}, int32_t{d.vkB}, int32_t{d.vkC},
                      int32_t{'D'}, int32_t{'P'}}) {
    SwitchPage(0, 1);
    MenuKey(key);
    EXPECT_EQ(MenuPage, 4) << key;
    EXPECT_EQ(MenuItem, 0) << key;
  }
  // A waiting activation turns any key into one.
  SwitchPage(0, 2);
  PendingActivate = 1;
  MenuKey('Q');
  EXPECT_EQ(MenuPage, 2);
  EXPECT_EQ(PendingActivate, 0);
  // Other keys do nothing.
  SwitchPage(0, 2);
  MenuKey('Q');
  EXPECT_EQ(MenuPage, 0);
  EXPECT_EQ(MenuItem, 2);
  // A key that is both an activation key and a direction activates.
  KeyRight = d.vkUp;
  SwitchPage(0, 0);
  MenuKey(d.vkUp);
  EXPECT_EQ(MenuPage, 1);
}

TEST_F(MenuTest, MainAndBackEntries) {
  struct Case {
    int32_t page, item, page2, item2;
  };
  const Case cases[] = {{0, 0, 1, 0}, {0, 1, 4, 0}, {0, 2, 2, 4}, {1, 3, 0, 0}, {4, 3, 0, 0}, {2, 4, 0, 0}};
  for (const Case& c : cases) {
    SwitchPage(c.page, c.item);
    TapX = 5;
    TapY = 7;
    ActivateItem();
    EXPECT_EQ(MenuPage, c.page2);
    EXPECT_EQ(MenuItem, c.item2);
    EXPECT_EQ(TapX, 0);
    EXPECT_EQ(TapY, 0);
  }
}

TEST_F(MenuTest, HelpReturnsOnAnyActivation) {
  KeyPlay = 'P';
  for (int32_t key : {int32_t{d.vkStart}, int32_t{d.vkA}, int32_t{d.vkB}, int32_t{d.vkC}, int32_t{d.vkRight},
                      int32_t{d.vkLeft}, int32_t{'P'}}) {
    SwitchPage(0, 2);
    ActivateItem();
    ASSERT_EQ(MenuPage, 2);
    MenuKey(key);
    EXPECT_EQ(MenuPage, 0) << key;
    EXPECT_EQ(MenuItem, 0) << key;
  }
  // Up and Down change nothing that shows; Left still returns.
  SwitchPage(2, 4);
  MenuKey(d.vkUp);
  MenuKey(d.vkDown);
  EXPECT_EQ(MenuPage, 2);
  EXPECT_EQ(Strings(Frame()).size(), 10u);
  MenuKey(d.vkLeft);
  EXPECT_EQ(MenuPage, 0);
  // A tap the frame does not take activates, and on the help page that means the main page.
  SwitchPage(2, 4);
  TapX = 100;
  TapY = 100;
  TapWaiting = 1;
  Frame();
  EXPECT_EQ(TapWaiting, 0);
  EXPECT_EQ(TapX, 100);
  MenuKey(d.vkA);
  EXPECT_EQ(MenuPage, 0);
}

// The level label cycles both ways; a step outside 0-2 wraps when the page is drawn.
TEST_F(MenuTest, LevelLabelCycles) {
  SwitchPage(4, 0);
  EXPECT_EQ(Strings(Frame())[0], "Easy");
  MenuKey(d.vkLeft);
  EXPECT_EQ(DifficultyLevel, -1);
  EXPECT_EQ(Strings(Frame())[0], "9 pieces");  // no level label in the frame that wraps it
  EXPECT_EQ(DifficultyLevel, 2);
  EXPECT_EQ(Strings(Frame())[0], "Difficult");
  MenuKey(d.vkA);
  EXPECT_EQ(DifficultyLevel, 3);
  Frame();
  EXPECT_EQ(Strings(Frame())[0], "Easy");
  MenuKey(d.vkA);
  Frame();
  EXPECT_EQ(Strings(Frame())[0], "Medium");
  EXPECT_EQ(DifficultyLevel, 1);
}

TEST_F(MenuTest, PiecesOptionChangesTheNextGame) {
  SwitchPage(4, 1);
  EXPECT_EQ(Strings(Frame())[1], "9 pieces");
  MenuKey(d.vkA);
  EXPECT_EQ(PiecesOption, 0);
  EXPECT_EQ(Strings(Frame())[1], "18 pieces");
  MenuKey(d.vkDown);
  MenuKey(d.vkDown);
  MenuKey(d.vkA);  // Back
  MenuKey(d.vkA);  // Play
  ASSERT_EQ(MenuPage, 1);
  MenuKey(d.vkA);  // 1 player
  EXPECT_EQ(InMenu, 0);
  EXPECT_EQ(GameMode, 0);
  EXPECT_EQ(PieceCount[0], 18);
  EXPECT_EQ(PieceCount[2], 18);
}

// Leaving a game goes back to the entry that started it.
TEST_F(MenuTest, GamesStartAndReturnToThePlayPage) {
  for (int32_t item : {0, 1}) {
    SwitchPage(1, item);
    MenuKey(d.vkStart);
    EXPECT_EQ(InMenu, 0);
    EXPECT_EQ(GameMode, item);
    EXPECT_EQ(MenuPage, 1);
    EXPECT_EQ(MenuItem, item);
    SwitchPage(MenuPage, MenuItem);
    EXPECT_EQ(InMenu, 1);
    EXPECT_EQ(MenuPage, 1);
    EXPECT_EQ(MenuItem, item);
  }
}

TEST_F(MenuTest, ControlsStartsTheBinding) {
  KeyLeft = 1;
  KeyRight = 2;
  KeyUp = 3;
  KeyDown = 4;
  KeyPlay = 5;
  KeyExit = 6;
  BindingIndex = 4;
  SwitchPage(4, 2);
  ActivateItem();
  for (int16_t k : {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit}) EXPECT_EQ(k, kNone);
  EXPECT_EQ(BindingIndex, 0);
  EXPECT_EQ(BindingMode, 1);
  EXPECT_EQ(MenuPage, 4);
  EXPECT_EQ(MenuItem, 2);
}

// A tap is judged by the next frame: on an entry it highlights it and asks for an activation;
// elsewhere it stays for the shell to turn into an activation of the highlighted entry.
TEST_F(MenuTest, TapsAgainstTheBands) {
  struct Case {
    const char* profile;
    int32_t page, x, y, hit;  // hit -1: not taken by the frame
  };
  const Case cases[] = {
      {"240x320", 0, 100, 75, 0},   {"240x320", 0, 1, 107, 0},    {"240x320", 0, 100, 108, -1},
      {"240x320", 0, 100, 115, -1}, {"240x320", 0, 199, 116, 1},  {"240x320", 0, 200, 130, -1},
      {"240x320", 0, 100, 157, 2},  {"240x320", 0, 100, 230, 3},  {"240x320", 0, 100, 231, -1},
      {"240x320", 0, 100, 74, -1},  {"240x320", 1, 100, 170, -1}, {"240x320", 1, 100, 210, 3},
      {"240x320", 4, 100, 200, 3},  {"176x220", 0, 100, 50, 0},   {"176x220", 0, 100, 82, 0},
      {"176x220", 0, 100, 83, 1},   {"176x220", 0, 100, 112, 1},  {"176x220", 0, 100, 114, 2},
      {"176x220", 0, 100, 175, 3},  {"176x220", 0, 100, 176, -1}, {"176x220", 0, 100, 49, -1},
      {"176x220", 1, 100, 120, -1},
  };
  for (const Case& c : cases) {
    Start(c.profile);
    SwitchPage(c.page, 1);
    TapX = c.x;
    TapY = c.y;
    TapWaiting = 1;
    Frame();
    EXPECT_EQ(TapWaiting, 0);
    const std::string what = std::string(c.profile) + " tap " + std::to_string(c.x) + "," + std::to_string(c.y);
    if (c.hit >= 0) {
      EXPECT_EQ(MenuItem, c.hit) << what;
      EXPECT_EQ(PendingActivate, 1) << what;
      EXPECT_EQ(TapX, 0) << what;
    } else {
      EXPECT_EQ(MenuItem, 1) << what;
      EXPECT_EQ(PendingActivate, 0) << what;
      EXPECT_EQ(TapX, c.x) << what;
    }
  }
}

TEST_F(MenuTest, TapActivatesTheEntryItHit) {
  SwitchPage(0, 0);
  TapX = 50;
  TapY = 170;  // Help
  TapWaiting = 1;
  Frame();
  MenuKey(d.vkStart);  // the shell's activation
  EXPECT_EQ(MenuPage, 2);
  // A tap at x = 0 is no tap at all.
  SwitchPage(0, 1);
  TapX = 0;
  TapY = 170;
  TapWaiting = 1;
  Frame();
  EXPECT_EQ(MenuItem, 1);
  EXPECT_EQ(PendingActivate, 0);
}

TEST_F(MenuTest, CareerCounterRule) {
  struct Case {
    int32_t c4, c5, after;
  };
  for (const Case& c : {Case{2, 5, 2}, Case{3, 3, 3}, Case{4, 1, 1}, Case{0, 9, 0}}) {
    Career[3] = c.c4;
    Career[4] = c.c5;
    SwitchPage(0, 0);
    EXPECT_EQ(Career[4], c.after);
    EXPECT_EQ(Career[3], c.c4);
  }
}

// Values only a damaged settings file could give never reach outside a table.
TEST_F(MenuTest, DamagedSettingsDrawSafely) {
  struct Case {
    int32_t level, pieces, after;
  };
  for (const Case& c : {Case{7, 5, 1}, Case{-100, -1, 2}, Case{-3, 2, 0}}) {
    DifficultyLevel = c.level;
    PiecesOption = c.pieces;
    SwitchPage(4, 0);
    const auto seen = Strings(Frame());
    EXPECT_EQ(seen, (std::vector<std::string>{"Controls", "Back", "Difficulty", "level of AI"}));
    EXPECT_EQ(DifficultyLevel, c.after);
  }
}

}  // namespace
