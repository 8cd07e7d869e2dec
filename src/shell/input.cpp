// Keys and stylus: custom keys, the binding of keys, taps turned into activations, the game's requests.
#include "shell/input.h"

#include "game/turn.h"
#include "screens/game_screen.h"
#include "screens/menu.h"
#include "shell/kept_game.h"
#include "shell/shell.h"
#include "storage/settings.h"

// The six custom keys (-10 = unassigned).
int16_t KeyLeft = -10;
int16_t KeyRight = -10;
int16_t KeyUp = -10;
int16_t KeyDown = -10;
int16_t KeyPlay = -10;
int16_t KeyExit = -10;
// Which custom key the binding screen asks for next.
int32_t BindingIndex = 0;
// Set by the menu frame when a tap hit an entry.
int32_t PendingActivate = 0;
// The last stylus release the menus have not consumed.
int32_t TapX = 0;
int32_t TapY = 0;
// 1 until the next menu frame has seen the release.
int32_t TapWaiting = 0;

// 1 while a stylus press that began on the board in a game is held; a press anywhere else is
// ignored until it is released.
static int32_t StylusOnBoard = 0;

// Shift, the Windows key and F21 reach no screen.
static bool Ignored(int32_t key) { return key == 16 || key == 91 || key == 132; }

bool TakePendingTap(WPARAM* key) {
  bool converted = false;
  if (PendingActivate == 1) {
    *key = static_cast<WPARAM>(static_cast<uint16_t>(InMenu == 1 ? DefaultKeys.vkStart : DefaultKeys.vkA));
    converted = true;
  }
  if (TapX != 0 && TapWaiting == 0) {
    TapX = 0;
    *key = static_cast<WPARAM>(static_cast<uint16_t>(DefaultKeys.vkA));
    converted = true;
  }
  return converted;
}

// The six keys as they were when the binding screen opened.
static int16_t KeysBeforeBinding[6] = {-10, -10, -10, -10, -10, -10};

static int16_t* const KeySlots[6] = {&KeyLeft, &KeyRight, &KeyUp, &KeyDown, &KeyPlay, &KeyExit};

void RememberKeysBeforeBinding() {
  for (int i = 0; i < 6; ++i) KeysBeforeBinding[i] = *KeySlots[i];
}

void DropUnfinishedBinding() {
  if (BindingMode != 1) return;
  for (int i = 0; i < 6; ++i) *KeySlots[i] = KeysBeforeBinding[i];
  BindingMode = 0;
  BindingIndex = 0;
}

bool SaveSettingsBeforeBinding() {
  if (BindingMode != 1) return SaveSettings();
  int16_t bound[6];
  for (int i = 0; i < 6; ++i) {
    bound[i] = *KeySlots[i];
    *KeySlots[i] = KeysBeforeBinding[i];
  }
  const bool saved = SaveSettings();
  for (int i = 0; i < 6; ++i) *KeySlots[i] = bound[i];
  return saved;
}

// Takes the key as the next custom key unless it is bound already, or is a code the key files
// cannot keep (it would come back as another key after a restart): then the prompt stays.
static void BindKey(int16_t key) {
  if (!IsStorableKey(key)) return;
  if (key == KeyLeft || key == KeyRight || key == KeyUp || key == KeyDown || key == KeyPlay || key == KeyExit) return;
  if (BindingIndex < 0 || BindingIndex > 5) BindingIndex = 0;
  *KeySlots[BindingIndex] = key;
  if (++BindingIndex == 6) BindingMode = 0;
}

// The player leaves the game for the page it was started from: nothing of it is kept.
static void LeaveGame() {
  ForgetKeptGame();
  SwitchPage(MenuPage, MenuItem);
}

// In a game a key only sets a request; the first matching row wins.
static void GameKey(int16_t key) {
  const GXKeyList& d = DefaultKeys;
  if (key == KeyExit)
    LeaveGame();
  else if (key == KeyLeft || key == d.vkLeft)
    HeldLeft = 1;
  else if (key == KeyRight || key == d.vkRight)
    HeldRight = 1;
  else if (key == KeyPlay)
    ActionRequest = 1;
  else if (key == KeyUp || key == d.vkUp)
    HeldUp = 1;
  else if (key == KeyDown || key == d.vkDown)
    HeldDown = 1;
  else if (key == d.vkA || key == d.vkB)
    LeaveGame();
}

void HandleKeyDown(int32_t code) {
  int16_t key = static_cast<int16_t>(code);
  if (Ignored(key)) return;
  if (BindingMode == 1)
    BindKey(key);
  else if (InMenu == 1)
    MenuKey(key);
  else
    GameKey(key);
}

void HandleKeyUp(int32_t code) {
  int16_t key = static_cast<int16_t>(code);
  if (Ignored(key) || BindingMode == 1) return;
  const GXKeyList& d = DefaultKeys;
  if (key == KeyLeft || key == d.vkLeft) HeldLeft = 0;
  if (key == KeyRight || key == d.vkRight) HeldRight = 0;
  if (key == KeyUp || key == d.vkUp) HeldUp = 0;
  if (key == KeyDown || key == d.vkDown) HeldDown = 0;
}

void HandleStylus(UINT message, int32_t x, int32_t y) {
  int32_t row = 0;
  int32_t col = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      StylusOnBoard = InMenu == 0 && OnBoard(x, y);
      if (StylusOnBoard) {
        NearestCell(x, y, &row, &col);
        StylusDown(row, col);
      }
      TapX = TapY = 0;
      break;
    case WM_MOUSEMOVE:
      // A drag that leaves the board keeps following the nearest cell.
      if (InMenu == 0 && StylusOnBoard) {
        NearestCell(x, y, &row, &col);
        StylusMoved(row, col);
      }
      TapX = TapY = 0;
      break;
    case WM_LBUTTONUP:
      TapWaiting = 1;
      TapX = x;
      TapY = y;
      if (MenuPage == 2) {
        SwitchPage(0, 0);
        TapX = TapY = 0;
      }
      if (InMenu == 0) {
        TapX = TapY = 0;
        if (StylusOnBoard) StylusUp();
      }
      StylusOnBoard = 0;
      break;
    default:
      break;
  }
}
