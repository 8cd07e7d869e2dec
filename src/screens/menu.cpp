// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The front end's menu pages: drawing, keys, stylus taps and the page switch.
#include "screens/menu.h"

#include "audio/audio.h"
#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "screens/binding.h"
#include "screens/font.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "storage/custom_keys.h"
#include "storage/settings.h"

// Page shown.
int32_t MenuPage = kMainPage;
// Highlighted entry, 0-3 (4 on the help page).
int32_t MenuItem = 0;
// The stylus's last release, judged here against the entries.
MenuTap StylusTap;

static constexpr int32_t kEntries = 4;
static constexpr int32_t kNoEntry = 2;  // the play page has nothing at position 2

namespace {
// Where everything of a page goes, in one of the two layouts.
struct MenuLayout {
  int32_t plankTop[kEntries];
  int32_t plankHeight;
  int32_t plankSourceRow;
  int32_t itemWidth;
  int32_t selectedWidth;
  int32_t labelTop[kEntries];
  int32_t explanationTop[2];
  int32_t helpTop;
  int32_t bandTop;  // stylus band of entry i: bandTop + bandStep * i to 32 rows below, both rows included
  int32_t bandStep;
  int32_t titleSourceX;
  int32_t titleSourceY;
  int32_t titleHeight;
};

struct Colour {
  int32_t red;
  int32_t green;
  int32_t blue;
};
}  // namespace

static constexpr MenuLayout kTallLayout = {.plankTop = {75, 116, 157, 198},
                                           .plankHeight = 32,
                                           .plankSourceRow = 0,
                                           .itemWidth = 160,
                                           .selectedWidth = 200,
                                           .labelTop = {81, 122, 163, 204},
                                           .explanationTop = {231, 251},
                                           .helpTop = 71,
                                           .bandTop = 75,
                                           .bandStep = 41,
                                           .titleSourceX = 0,
                                           .titleSourceY = 0,
                                           .titleHeight = 77};
// The 176 x 220 screen: thinner planks, everything higher up, the middle of the title banner.
static constexpr MenuLayout kSmallLayout = {.plankTop = {55, 86, 117, 148},
                                            .plankHeight = 22,
                                            .plankSourceRow = 7,
                                            .itemWidth = 150,
                                            .selectedWidth = 180,
                                            .labelTop = {56, 87, 118, 149},
                                            .explanationTop = {176, 196},
                                            .helpTop = 16,
                                            .bandTop = 50,
                                            .bandStep = 31,
                                            .titleSourceX = 50,
                                            .titleSourceY = 20,
                                            .titleHeight = 60};
static constexpr int32_t kBandHeight = 32;
static constexpr int32_t kHelpStep = 20;
static constexpr int32_t kLabelX = 20;
static constexpr int32_t kSelectedLabelX = 36;
static constexpr int32_t kHelpX = 5;
static constexpr int32_t kTapXLimit = 200;  // taps this far right never hit an entry
static constexpr int32_t kSelectedPlankColumn = 10;
static constexpr int32_t kBottomBarRows = 48;
// The studio's name, tinted, at the same row on every screen height.
static constexpr int32_t kLogoWidth = 175;
static constexpr int32_t kLogoRows = 23;
static constexpr int32_t kLogoTop = 286;

static constexpr Colour kLabelColour = {219, 201, 166};
static constexpr Colour kTextColour = {90, 57, 33};
static constexpr Colour kLogoColour = {229, 221, 176};

static const char* const kMainLabels[kEntries] = {"Play", "Setting", "Help", "Exit"};
static const char* const kPlayLabels[kEntries] = {"1 player", "2 players", nullptr, "Back"};
static const char* const kLevelLabels[3] = {"Easy", "Medium", "Difficult"};
static const char* const kPiecesLabels[2] = {"18 pieces", "9 pieces"};

// Two lines under the page for the highlighted entry, by page and position.
static const char* const kMainExplanations[kEntries][2] = {
    {"Start a new", "game"},
    {"Set controls,", "difficulty..."},
    {"Help and rules", "of the game"},
    {"Exit to", "Windows Mobile"}};
static const char* const kPlayExplanations[kEntries][2] = {
    {"Start the game", "of Oxtavel"},
    {"Start the game", "of Oxtavel"},
    {nullptr, nullptr},
    {"Back to the", "previous menu"}};
static const char* const kSettingsExplanations[kEntries][2] = {
    {"Difficulty", "level of AI"},
    {"Number of pieces", "of each players"},
    {"Set the game", "controls"},
    {"Back to the", "previous menu"}};

static const char* const kHelpLines[] = {
    "    Move your pieces", "like a chess rook.", "Capture one or", "several aligned",
    "opponent\x92s pieces", "by catching them", "between 2 of yours.", "    The first player",
    "who has less than", "4 pieces looses."};

static const MenuLayout& CurrentLayout() { return SmallLayout() ? kSmallLayout : kTallLayout; }

static bool PageHasEntries() {
  return MenuPage == kMainPage || MenuPage == kPlayPage || MenuPage == kSettingsPage;
}

static bool PageHasEntry(int32_t position) { return !(MenuPage == kPlayPage && position == kNoEntry); }

static void DrawLine(int32_t x, int32_t y, const char* text, int32_t alignment, Colour c) {
  if (text != nullptr) DrawText(x, y, text, alignment, c.red, c.green, c.blue);
}

static void DrawBackground() {
  const MenuLayout& layout = CurrentLayout();
  DrawTexture();
  BackBuffer.DrawImage(0, 0, ScreenWidth, layout.titleHeight, TitleBanner, layout.titleSourceX, layout.titleSourceY);
  BackBuffer.DrawImage(0, ScreenHeight - kBottomBarRows, ScreenWidth, kBottomBarRows, BottomBar, 0, 0);
  BackBuffer.DrawImageTinted(ScreenWidth / 2 - kLogoWidth / 2, kLogoTop, kLogoWidth, kLogoRows, LogoStrip,
                             kLogoColour.red, kLogoColour.green, kLogoColour.blue, 0, 0);
}

static bool TapInBand(const MenuLayout& layout, int32_t position) {
  const int32_t top = layout.bandTop + layout.bandStep * position;
  const int32_t x = StylusTap.x();
  const int32_t y = StylusTap.y();
  return StylusTap.stage() == MenuTap::Stage::kSeen && x >= 1 && x < kTapXLimit && y >= top &&
         y <= top + kBandHeight;
}

// A waiting tap against the entries' bands: the first band that holds it highlights its entry,
// clicks, and has the entry activated by the next message.
static void TakeTapOnPlanks() {
  const MenuLayout& layout = CurrentLayout();
  for (int32_t i = 0; i < kEntries; ++i) {
    if (!PageHasEntry(i) || !TapInBand(layout, i)) continue;
    StylusTap.HitEntry();
    MenuItem = i;
    PlayMenuSound();
  }
}

// The planks, the highlighted one on top.
static void DrawPlanks() {
  const MenuLayout& layout = CurrentLayout();
  for (int32_t i = 0; i < kEntries; ++i) {
    if (!PageHasEntry(i)) continue;
    BackBuffer.DrawImageKeyed(0, layout.plankTop[i], layout.itemWidth, layout.plankHeight, ItemPlank,
                              SpriteKeyColour, 0, layout.plankSourceRow);
  }
  if (MenuItem >= 0 && MenuItem < kEntries) {
    BackBuffer.DrawImageKeyed(0, layout.plankTop[MenuItem], layout.selectedWidth, layout.plankHeight, SelectedPlank,
                              SpriteKeyColour, kSelectedPlankColumn, layout.plankSourceRow);
  }
}

static const char* SettingsLabel(int32_t position) {
  switch (position) {
    case 0: return DifficultyLevel >= 0 && DifficultyLevel <= 2 ? kLevelLabels[DifficultyLevel] : nullptr;
    case 1: return PiecesOption == 0 || PiecesOption == 1 ? kPiecesLabels[PiecesOption] : nullptr;
    case 2: return "Controls";
    default: return "Back";
  }
}

static const char* Label(int32_t position) {
  if (MenuPage == kMainPage) return kMainLabels[position];
  if (MenuPage == kPlayPage) return kPlayLabels[position];
  return SettingsLabel(position);
}

static const char* const* Explanation() {
  if (MenuItem < 0 || MenuItem >= kEntries) return nullptr;
  if (MenuPage == kMainPage) return kMainExplanations[MenuItem];
  if (MenuPage == kPlayPage) return kPlayExplanations[MenuItem];
  return kSettingsExplanations[MenuItem];
}

static void DrawEntryTexts() {
  const MenuLayout& layout = CurrentLayout();
  for (int32_t i = 0; i < kEntries; ++i) {
    if (!PageHasEntry(i)) continue;
    DrawLine(i == MenuItem ? kSelectedLabelX : kLabelX, layout.labelTop[i], Label(i), 0, kLabelColour);
  }
  if (const char* const* lines = Explanation()) {
    DrawLine(ScreenWidth / 2, layout.explanationTop[0], lines[0], 1, kTextColour);
    DrawLine(ScreenWidth / 2, layout.explanationTop[1], lines[1], 1, kTextColour);
  }
}

// A key press leaves the level one step outside 0-2; it wraps once its label has been drawn, so
// a value of -1 or 3 shows no label for that one frame.
static void WrapDifficultyLevel() {
  if (MenuPage == kSettingsPage) DifficultyLevel = (DifficultyLevel % 3 + 3) % 3;
}

static void DrawHelpText() {
  const MenuLayout& layout = CurrentLayout();
  int32_t y = layout.helpTop;
  for (const char* line : kHelpLines) {
    DrawLine(kHelpX, y, line, 0, kTextColour);
    y += kHelpStep;
  }
}

void MenuFrame() {
  BackBuffer.CopyFrom(Backdrop);
  StylusTap.Look();
  DrawBackground();
  if (PageHasEntries()) {
    TakeTapOnPlanks();
    DrawPlanks();
    DrawEntryTexts();
    WrapDifficultyLevel();
  } else if (MenuPage == kHelpPage) {
    DrawHelpText();
  }
  PresentFrame();
}

static bool IsActivationKey(int16_t k) {
  const GXKeyList& d = DefaultKeys;
  return k == d.vkStart || k == KeyRight || k == d.vkRight || k == d.vkA || k == d.vkC || k == d.vkB ||
         k == KeyPlay || (MenuItem == 4 && k == d.vkLeft) || StylusTap.entryHit();
}

// Up and Down wrap round the four positions; the play page steps over its empty position and the
// help page, which highlights nothing, always lands on 3.
static void MoveHighlight(int32_t step) {
  PlayMenuSound();
  MenuItem += step;
  if (MenuItem < 0) MenuItem = 3;
  if (MenuItem > 3) MenuItem = 0;
  if (MenuPage == kPlayPage && MenuItem == kNoEntry) MenuItem = step < 0 ? 1 : 3;
  if (MenuPage == kHelpPage) MenuItem = 3;
}

// Escape is the desktop's way back: from the play, settings and help pages to the main page. It
// is tested first so that it never activates anything, whatever custom key shares its code.
static bool EscapeBack(int16_t k) {
  if (k != VK_ESCAPE || StylusTap.entryHit()) return false;
  if (MenuPage == kPlayPage || MenuPage == kHelpPage || MenuPage == kSettingsPage) {
    PlayMenuSound();
    SwitchPage(kMainPage, 0);
  }
  return true;
}

void MenuKey(int32_t key) {
  const auto k = static_cast<int16_t>(key);
  const GXKeyList& d = DefaultKeys;
  if (EscapeBack(k)) return;
  if (IsActivationKey(k)) {
    ActivateItem();
  } else if (k == KeyUp || k == d.vkUp) {
    MoveHighlight(-1);
  } else if (k == KeyDown || k == d.vkDown) {
    MoveHighlight(1);
  } else if (k == KeyLeft || k == d.vkLeft) {
    PlayMenuSound();
    if (MenuPage == kPlayPage || MenuPage == kHelpPage) {
      SwitchPage(kMainPage, 0);
    } else if (MenuPage == kSettingsPage && MenuItem == 0) {
      --DifficultyLevel;  // the next frame wraps -1 to 2
    }
  }
}

static void StartGame(int32_t mode) {
  NewGame();
  InMenu = 0;
  GameMode = mode;
}

static void ActivateSetting() {
  switch (MenuItem) {
    case 0: ++DifficultyLevel; break;  // the next frame wraps 3 to 0
    case 1: PiecesOption = 1 - PiecesOption; break;
    case 2: StartBinding(); break;
    case 3: SwitchPage(kMainPage, 0); break;
    default: break;
  }
}

void ActivateItem() {
  StylusTap.Activated();
  if (MenuPage == kMainPage) {
    if (MenuItem == 0) SwitchPage(kPlayPage, 0);
    if (MenuItem == 1) SwitchPage(kSettingsPage, 0);
    if (MenuItem == 2) SwitchPage(kHelpPage, 4);
    if (MenuItem == 3) ExitProgram();
  } else if (MenuPage == kPlayPage) {
    if (MenuItem == 0) StartGame(0);
    if (MenuItem == 1) StartGame(1);
    if (MenuItem == 3) SwitchPage(kMainPage, 0);
  } else if (MenuPage == kHelpPage) {
    SwitchPage(kMainPage, 0);
  } else if (MenuPage == kSettingsPage) {
    ActivateSetting();
  }
}

void SwitchPage(int32_t page, int32_t item) {
  LoadFont();
  // The fifth career counter never exceeds the fourth.
  if (Career[4] > Career[3]) Career[4] = Career[3];
  // Coming back from a game: silence its sounds and start the menu music again from the top.
  const bool fromGame = InMenu == 0;
  if (fromGame) StopSounds();
  InMenu = 1;
  MenuPage = page;
  MenuItem = item;
  if (fromGame) StartMusic();
}
