// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The pictures every screen draws and the layout they are drawn in.
#include "screens/pictures.h"

#include "gfx/layout.h"
#include "device/profile.h"
#include "device/resources.h"
#include "resource_ids.h"
#include "screens/font.h"

// kSmallLayoutOffset on the 176 x 220 layout, 0 on every other.
int32_t LayoutOffset = 0;
// The layout number handed to SetDisplayMode (gfx/layout.h): 3 raw frame buffer, 1 small, 2 height 240, else 0.
int32_t DisplayMode = 0;

// Pictures kept for the whole run.
Image* SplashImage = nullptr;
Image* LogoStrip = nullptr;
Image* BindingImage = nullptr;
Image* TextureImage = nullptr;
Image* BottomBar = nullptr;
Image* TitleBanner = nullptr;
Image* ItemPlank = nullptr;
Image* SelectedPlank = nullptr;
Image* BoardImage = nullptr;
Image* PieceSheet = nullptr;
// The transparent colour of the keyed pictures.
uint16_t SpriteKeyColour = 0;

// RGB (128, 0, 128): the colour the keyed pictures leave out.
static constexpr uint32_t kSpriteKeyRgb = 0x800080;
// The texture's rows drawn, repeated, and the row the repeats stop at.
static constexpr int32_t kTextureRows = 60;
static constexpr int32_t kTextureBound = 320;
// The splash picture and where its top goes on the tall and the small layouts.
static constexpr int32_t kSplashWidth = 176;
static constexpr int32_t kSplashHeight = 135;
static constexpr int32_t kSplashTop = 92;
static constexpr int32_t kSmallSplashTop = 42;

Image* LoadPicture(int id) {
  HBITMAP bitmap = LoadBitmapResource(id);
  Image* image = BackBuffer.ImageFromBitmap(bitmap);
  DeleteBitmap(bitmap);
  return image;
}

void ReloadPicture(Image** slot, int id) {
  ReleaseImage(*slot);
  *slot = LoadPicture(id);
}

bool SmallLayout() { return LayoutOffset == kSmallLayoutOffset; }

void ChooseLayout() {
  QueryRawFrameBuffer(&RawFrameBuffer);
  const ScreenLayout layout = DecideLayout(DisplayBuffer.properties, RawFrameBuffer);
  DisplayMode = layout.displayMode;
  RawFrameBufferMode = DisplayMode == kRawFrameBufferMode ? 1 : 0;
  LayoutOffset = DisplayMode == kSmallMode ? kSmallLayoutOffset : 0;
  BackBuffer.SetDisplayMode(DisplayMode);
  if (RawFrameBufferMode) QueryRawFrameBuffer(&RawFrameBuffer);
}

std::string DeviceProblem() {
  RawFrameBufferInfo raw = {};
  QueryRawFrameBuffer(&raw);
  const std::string problem = LayoutProblem(GXGetDisplayProperties(), raw);
  if (problem.empty()) return problem;
  return std::string("the ") + CurrentProfile().name + " device cannot show the game: " + problem;
}

void LoadPictures() {
  ReloadPicture(&LogoStrip, resource_id::kLogoStrip);
  ReloadPicture(&BindingImage, resource_id::kBindingPicture);
  ReloadPicture(&TextureImage, resource_id::kTexture);
  ReloadPicture(&BottomBar, resource_id::kBottomBar);
  ReloadPicture(&TitleBanner, resource_id::kTitleBanner);
  ReloadPicture(&ItemPlank, resource_id::kItemPlank);
  ReloadPicture(&SelectedPlank, resource_id::kSelectedPlank);
  ReloadPicture(&BoardImage, resource_id::kBoard);
  ReloadPicture(&PieceSheet, resource_id::kPieceSheet);
  SpriteKeyColour = BackBuffer.ColorFromRGB(kSpriteKeyRgb);
  LoadFont();
}

void DrawTexture() {
  for (int32_t y = 0; y < kTextureBound; y += kTextureRows)
    BackBuffer.DrawImage(0, y, ScreenWidth, kTextureRows, TextureImage, 0, 0);
}

void DrawSplash() {
  BackBuffer.DrawImageBlended(ScreenWidth / 2 - kSplashWidth / 2, SmallLayout() ? kSmallSplashTop : kSplashTop,
                              kSplashWidth, kSplashHeight, SplashImage, 0, kNoKey, 0, 0);
}
