// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The key-binding screen and its keys, the exit sequence, and clearing the screen to black.
#include "screens/binding.h"

#include <algorithm>

#include "audio/audio.h"
#include "gfx/STGapiBuffer.h"
#include "device/device.h"
#include "device/gx.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"
#include "storage/custom_keys.h"
#include "storage/settings.h"

// The binding picture: the title, then one prompt for each custom key, then the logo line.
static constexpr int32_t kPictureWidth = 176;
static constexpr int32_t kTitleTop = 15;
static constexpr int32_t kTitleRows = 42;
static constexpr int32_t kFirstPromptRow = 47;
static constexpr int32_t kPromptRows = 25;
static constexpr int32_t kPromptBelowMiddle = 20;  // the prompt's top, below the screen's middle column
static constexpr int32_t kLogoLineRow = 222;
static constexpr int32_t kLogoLineRows = 20;
// The blend level (of 32) at which a blended colour replaces the pixel whole.
static constexpr int32_t kOpaque = 32;

// Which custom key the binding screen asks for next.
int32_t BindingIndex = 0;

// The six keys as they were when the binding screen opened.
static int16_t KeysBeforeBinding[kCustomKeyCount] = {kUnassignedKey, kUnassignedKey, kUnassignedKey,
                                                     kUnassignedKey, kUnassignedKey, kUnassignedKey};

void StartBinding() {
  for (int i = 0; i < kCustomKeyCount; ++i) {
    KeysBeforeBinding[i] = *CustomKeys[i];
    *CustomKeys[i] = kUnassignedKey;
  }
  BindingIndex = 0;
  BindingMode = 1;
}

void DropUnfinishedBinding() {
  if (BindingMode != 1) return;
  for (int i = 0; i < kCustomKeyCount; ++i) *CustomKeys[i] = KeysBeforeBinding[i];
  BindingMode = 0;
  BindingIndex = 0;
}

void BindKey(int16_t key) {
  if (!IsStorableKey(key)) return;
  for (const int16_t* bound : CustomKeys)
    if (key == *bound) return;
  if (BindingIndex < 0 || BindingIndex >= kCustomKeyCount) BindingIndex = 0;
  *CustomKeys[BindingIndex] = key;
  if (++BindingIndex == kCustomKeyCount) BindingMode = 0;
}

bool SaveSettingsBeforeBinding() {
  if (BindingMode != 1) return SaveSettings();
  int16_t bound[kCustomKeyCount];
  for (int i = 0; i < kCustomKeyCount; ++i) {
    bound[i] = *CustomKeys[i];
    *CustomKeys[i] = KeysBeforeBinding[i];
  }
  const bool saved = SaveSettings();
  for (int i = 0; i < kCustomKeyCount; ++i) *CustomKeys[i] = bound[i];
  return saved;
}

void ClearToBlack() {
  BackBuffer.blendLevel = kOpaque;
  if (BackBuffer.origin == nullptr) return;
  const uint16_t black = BackBuffer.ColorFromRGB(0);
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    uint16_t* pixel = BackBuffer.origin + y * BackBuffer.yPitch;
    if (BackBuffer.xPitch == 1) {
      std::fill_n(pixel, ScreenWidth, black);  // an upright buffer: the row is one run
      continue;
    }
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      *pixel = black;
      pixel += BackBuffer.xPitch;
    }
  }
}

// The title, the prompt for the key asked for next, and the logo line, on black.
void DrawBindingScreen() {
  const int32_t x = (ScreenWidth - kPictureWidth) / 2;
  BackBuffer.CopyFrom(Backdrop);
  ClearToBlack();
  BackBuffer.DrawImageKeyed(x, kTitleTop, kPictureWidth, kTitleRows, BindingImage, SpriteKeyColour, 0, 0);
  if (BindingIndex >= 0 && BindingIndex < kCustomKeyCount) {
    BackBuffer.DrawImageKeyed(x, ScreenWidth / 2 + kPromptBelowMiddle, kPictureWidth, kPromptRows, BindingImage,
                              SpriteKeyColour, 0, kFirstPromptRow + kPromptRows * BindingIndex);
  }
  BackBuffer.DrawImageKeyed(x, ScreenHeight - kLogoLineRows, kPictureWidth, kLogoLineRows, BindingImage,
                            SpriteKeyColour, 0, kLogoLineRow);
  PresentFrame();
}

// The splash stays up while the settings are written and for one more second; then the display
// and keys go back to the system and the message loop is told to end.
void ExitProgram() {
  StopMusic();
  BackBuffer.CopyFrom(Backdrop);
  ClearToBlack();
  DrawSplash();
  PresentFrame();
  SaveSettings();
  Sleep(1000);
  GXCloseDisplay();
  GXCloseInput();
  PostQuitMessage(0);
}
