// Start-up and shutdown: the layout, the display, the splash, the pictures, font, sound and settings.
#include "audio/audio.h"
#include "gfx/layout.h"
#include "platform/options.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resource_ids.h"
#include "screens/binding.h"
#include "screens/font.h"
#include "screens/menu.h"
#include "shell/kept_game.h"
#include "shell/shell.h"
#include "storage/settings.h"

// 20 on the 176 x 220 layout, 0 on every other.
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
// The display API's default keys.
GXKeyList DefaultKeys = {};

// Loads a bitmap resource as an image in the display's format (null when it cannot be had).
static Image* LoadPicture(int id) {
  HBITMAP bitmap = LoadBitmapResource(id);
  Image* image = BackBuffer.ImageFromBitmap(bitmap);
  DeleteBitmap(bitmap);
  return image;
}

// Replaces a kept picture (start-up runs once; tests bring the device up again and again).
static void Reload(Image** slot, int id) {
  ReleaseImage(*slot);
  *slot = LoadPicture(id);
}

bool SmallLayout() { return LayoutOffset == 20; }

void ChooseLayout() {
  QueryRawFrameBuffer(&RawFrameBuffer);
  const ScreenLayout layout = DecideLayout(DisplayBuffer.properties, RawFrameBuffer);
  DisplayMode = layout.displayMode;
  RawFrameBufferMode = DisplayMode == kRawFrameBufferMode ? 1 : 0;
  LayoutOffset = DisplayMode == kSmallMode ? 20 : 0;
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
  Reload(&LogoStrip, resource_id::kLogoStrip);
  Reload(&BindingImage, resource_id::kBindingPicture);
  Reload(&TextureImage, resource_id::kTexture);
  Reload(&BottomBar, resource_id::kBottomBar);
  Reload(&TitleBanner, resource_id::kTitleBanner);
  Reload(&ItemPlank, resource_id::kItemPlank);
  Reload(&SelectedPlank, resource_id::kSelectedPlank);
  Reload(&BoardImage, resource_id::kBoard);
  Reload(&PieceSheet, resource_id::kPieceSheet);
  SpriteKeyColour = BackBuffer.ColorFromRGB(0x800080);
  LoadFont();
}

int StartUp(HWND window) {
  ChooseLayout();
  uint32_t seed = SeedForRun();
  RuntimeSeed(seed);
  // The window already has the screen's size; the desktop has no task bar to hide from it.
  GXOpenInput();
  if (!RawFrameBufferMode && !GXOpenDisplay(window, GX_FULLSCREEN)) return 0;
  DefaultKeys = GXGetDefaultKeys(GX_NORMALKEYS);

  // The black backdrop every frame starts from.
  Image* black = LoadPicture(resource_id::kBlackBackdrop);
  Backdrop.AllocateOffscreen();
  Backdrop.DrawImage(0, 0, ScreenWidth, ScreenHeight, black, 0, 0);
  ReleaseImage(black);

  // The splash goes up before the rest loads, so the screen shows something at once.
  Reload(&SplashImage, resource_id::kSplash);
  BackBuffer.AllocateOffscreen();
  BackBuffer.CopyFrom(Backdrop);
  ClearToBlack();
  BackBuffer.DrawImageBlended(ScreenWidth / 2 - 88, SmallLayout() ? 42 : 92, 176, 135, SplashImage, 0, kNoKey, 0,
                              0);
  PresentFrame();

  LoadPictures();
  OpenSpeaker();
  LoadSounds();
  LoadSettings();
  SwitchPage(0, 0);
  StartMusic();
  // A game kept when the program last ended goes on where it was; the music plays on in it.
  ResumeKeptGame();
  return 1;
}

void ShutDown() {
  GXCloseDisplay();
  GXCloseInput();
}
