// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The menu pages driven through MenuKey, MenuFrame and SwitchPage: texts, keys, taps, settings, games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "device/gx.h"
#include "screens/binding.h"
#include "screens/font.h"
#include "screens/menu.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "storage/custom_keys.h"
#include "storage/settings.h"
#include "test_support.h"

namespace {

struct TextCall {
  int32_t x, y;
  std::string text;
  int32_t alignment, red, green, blue;
  bool operator==(const TextCall&) const = default;
};
std::vector<TextCall> texts;
void Record(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t r, int32_t g, int32_t b) {
  texts.push_back({x, y, text, alignment, r, g, b});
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
    for (int16_t* key : CustomKeys) *key = kUnassignedKey;
    BindingMode = 0;
    StylusTap = MenuTap{};
    DifficultyLevel = 0;
    PiecesOption = 1;
    InMenu = 1;
    SwitchPage(0, 0);
  }
  const GXKeyList& d = DefaultKeys;
};

// What each page says, and how it is laid out: the entries top to bottom at one column, the
// highlighted one further right, two explanation lines centred under the entries (the 240 x 240
// screen cuts the second one off, as the handheld's did). The replays' frames pin every pixel.
TEST_F(MenuTest, PagesShowEntriesAndExplanations) {
  struct Case {
    const char* profile;
    int32_t page, item, level, pieces;
    std::vector<std::string> labels;  // the entries drawn, top to bottom
    std::string highlighted;
    std::vector<std::string> explanation;
  };
  const Case cases[] = {
      {"240x320", 0, 0, 0, 1, {"Play", "Setting", "Help", "Exit"}, "Play", {"Start a new", "game"}},
      {"240x320", 0, 3, 0, 1, {"Play", "Setting", "Help", "Exit"}, "Exit", {"Exit to", "Windows Mobile"}},
      {"240x320", 0, 2, 0, 1, {"Play", "Setting", "Help", "Exit"}, "Help", {"Help and rules", "of the game"}},
      {"240x320", 1, 1, 0, 1, {"1 player", "2 players", "Back"}, "2 players", {"Start the game", "of Oxtavel"}},
      {"240x320", 1, 0, 0, 1, {"1 player", "2 players", "Back"}, "1 player", {"Start the game", "of Oxtavel"}},
      {"240x320", 4, 2, 1, 0, {"Medium", "18 pieces", "Controls", "Back"}, "Controls", {"Set the game", "controls"}},
      {"240x320", 4, 0, 0, 1, {"Easy", "9 pieces", "Controls", "Back"}, "Easy", {"Difficulty", "level of AI"}},
      {"240x240", 4, 3, 2, 1, {"Difficult", "9 pieces", "Controls", "Back"}, "Back", {"Back to the", "previous menu"}},
      {"176x220", 0, 1, 0, 1, {"Play", "Setting", "Help", "Exit"}, "Setting", {"Set controls,", "difficulty..."}},
      {"176x220", 4, 1, 2, 1, {"Difficult", "9 pieces", "Controls", "Back"}, "9 pieces",
       {"Number of pieces", "of each players"}},
      {"176x220", 1, 3, 0, 1, {"1 player", "2 players", "Back"}, "Back", {"Back to the", "previous menu"}},
  };
  for (const Case& c : cases) {
    Start(c.profile);
    DifficultyLevel = c.level;
    PiecesOption = c.pieces;
    SwitchPage(c.page, c.item);
    const std::vector<TextCall> calls = Frame();
    const std::string what = std::string(c.profile) + " page " + std::to_string(c.page) + " item " +
                             std::to_string(c.item);
    ASSERT_EQ(calls.size(), c.labels.size() + 2) << what;
    const TextCall* highlighted = nullptr;
    int32_t labelX = -1;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      const TextCall& t = calls[i];
      EXPECT_EQ(t.text, c.labels[i]) << what;
      EXPECT_EQ(t.alignment, 0) << what;
      EXPECT_EQ(std::vector<int32_t>({t.red, t.green, t.blue}), std::vector<int32_t>({219, 201, 166})) << what;
      if (i > 0) {
        EXPECT_GT(t.y, calls[i - 1].y) << what << ": entries go down the page";
      }
      if (t.text == c.highlighted) {
        highlighted = &t;
      } else if (labelX < 0) {
        labelX = t.x;
      } else {
        EXPECT_EQ(t.x, labelX) << what << ": the other entries share a column";
      }
    }
    ASSERT_NE(highlighted, nullptr) << what;
    EXPECT_GT(highlighted->x, labelX) << what << ": the highlighted entry stands further right";
    for (size_t i = 0; i < 2; ++i) {
      const TextCall& t = calls[c.labels.size() + i];
      EXPECT_EQ(t.text, c.explanation[i]) << what;
      EXPECT_EQ(t.alignment, 1) << what;
      EXPECT_EQ(t.x, ScreenWidth / 2) << what << ": centred";
      EXPECT_GT(t.y, calls[c.labels.size() - 1 + i].y) << what << ": under what comes before";
    }
  }
}

// The rules, left-aligned, evenly spaced down the page; higher up on the small layout.
TEST_F(MenuTest, HelpPageText) {
  const std::vector<std::string> lines = {
      "    Move your pieces", "like a chess rook.", "Capture one or",       "several aligned",
      "opponent\x92s pieces", "by catching them",   "between 2 of yours.", "    The first player",
      "who has less than",    "4 pieces looses."};
  int32_t tallTop = 0;
  for (const char* profile : {"240x320", "176x220"}) {
    Start(profile);
    SwitchPage(kHelpPage, 4);
    const std::vector<TextCall> calls = Frame();
    EXPECT_EQ(Strings(calls), lines) << profile;
    ASSERT_EQ(calls.size(), lines.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].x, calls[0].x) << profile;
      EXPECT_EQ(calls[i].alignment, 0) << profile;
      if (i > 0) {
        EXPECT_EQ(calls[i].y - calls[i - 1].y, calls[1].y - calls[0].y) << profile << " line " << i;
      }
    }
    EXPECT_GT(calls[1].y, calls[0].y) << profile;
    EXPECT_LT(calls.back().y, ScreenHeight) << profile;
    if (tallTop == 0) {
      tallTop = calls[0].y;
    } else {
      EXPECT_LT(calls[0].y, tallTop) << profile;
    }
  }
}

// The keyed pictures (planks, title) never show their key colour, on either layout.
TEST_F(MenuTest, NoKeyColourReachesTheScreen) {
  for (const char* profile : {"240x320", "176x220"}) {
    Start(profile);
    for (int32_t page : {kMainPage, kPlayPage, kHelpPage, kSettingsPage}) {
      SwitchPage(page, page == kHelpPage ? 4 : 2);
      Frame();
      int w = 0, h = 0;
      const uint16_t* f = LastFrame(&w, &h);
      ASSERT_NE(f, nullptr);
      // LastFrame is RGB565: RGB (128, 0, 128) is 0x8010 there.
      for (uint16_t p : std::vector<uint16_t>(f, f + w * h)) ASSERT_NE(p, 0x8010) << profile << " page " << page;
    }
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
  StylusTap.HitEntry();
  MenuKey('Q');
  EXPECT_EQ(MenuPage, 2);
  EXPECT_FALSE(StylusTap.entryHit());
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
    StylusTap.Release(5, 7);
    StylusTap.Look();
    ActivateItem();
    EXPECT_EQ(MenuPage, c.page2);
    EXPECT_EQ(MenuItem, c.item2);
    EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kIdle);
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
  StylusTap.Release(100, 100);
  Frame();
  EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kSeen);
  EXPECT_EQ(StylusTap.x(), 100);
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
  for (int16_t k : {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit}) EXPECT_EQ(k, kUnassignedKey);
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
    StylusTap.Release(c.x, c.y);
    Frame();
    EXPECT_FALSE(StylusTap.awaitingLook());
    const std::string what = std::string(c.profile) + " tap " + std::to_string(c.x) + "," + std::to_string(c.y);
    if (c.hit >= 0) {
      EXPECT_EQ(MenuItem, c.hit) << what;
      EXPECT_TRUE(StylusTap.entryHit()) << what;
      EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kIdle) << what;
    } else {
      EXPECT_EQ(MenuItem, 1) << what;
      EXPECT_FALSE(StylusTap.entryHit()) << what;
      EXPECT_EQ(StylusTap.stage(), MenuTap::Stage::kSeen) << what;
      EXPECT_EQ(StylusTap.x(), c.x) << what;
    }
  }
}

TEST_F(MenuTest, TapActivatesTheEntryItHit) {
  SwitchPage(0, 0);
  StylusTap.Release(50, 170);  // Help
  Frame();
  MenuKey(d.vkStart);  // the shell's activation
  EXPECT_EQ(MenuPage, 2);
  // A tap at x = 0 is no tap at all.
  SwitchPage(0, 1);
  StylusTap.Release(0, 170);
  Frame();
  EXPECT_EQ(MenuItem, 1);
  EXPECT_FALSE(StylusTap.entryHit());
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
