// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The key-binding screen, the exit sequence, and clearing the screen to black.
#include "screens/binding.h"

#include <algorithm>

#include "audio/audio.h"
#include "gfx/STGapiBuffer.h"
#include "platform/device.h"
#include "platform/gx.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "storage/settings.h"

static constexpr int32_t kPictureWidth = 176;  // the binding picture and the splash
static constexpr int32_t kPromptRows = 6;      // Left, Right, Up, Down, Play, Exit
static constexpr int32_t kSplashHeight = 135;

void ClearToBlack() {
  BackBuffer.blendLevel = 32;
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
  BackBuffer.DrawImageKeyed(x, 15, kPictureWidth, 42, BindingImage, SpriteKeyColour, 0, 0);
  if (BindingIndex >= 0 && BindingIndex < kPromptRows) {
    BackBuffer.DrawImageKeyed(x, ScreenWidth / 2 + 20, kPictureWidth, 25, BindingImage, SpriteKeyColour, 0,
                              47 + 25 * BindingIndex);
  }
  BackBuffer.DrawImageKeyed(x, ScreenHeight - 20, kPictureWidth, 20, BindingImage, SpriteKeyColour, 0, 222);
  PresentFrame();
}

// The splash stays up while the settings are written and for one more second; then the display
// and keys go back to the system and the message loop is told to end.
void ExitProgram() {
  StopMusic();
  BackBuffer.CopyFrom(Backdrop);
  ClearToBlack();
  const int32_t y = SmallLayout() ? 42 : 92;
  BackBuffer.DrawImageBlended(ScreenWidth / 2 - 88, y, kPictureWidth, kSplashHeight, SplashImage, 0, kNoKey, 0, 0);
  PresentFrame();
  SaveSettings();
  Sleep(1000);
  GXCloseDisplay();
  GXCloseInput();
  PostQuitMessage(0);
}
