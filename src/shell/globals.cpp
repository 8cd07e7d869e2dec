// Shell state shared with the screens (placeholder until the shell lands).
#include "shell/input.h"
#include "shell/shell.h"

// Defines the mode flags, pictures, keys and stylus values that the shell and the screens share;
// with InMenu at 1 and BindingMode at 0, keys and frames go to the menus first.
int32_t InMenu = 1;
int32_t BindingMode = 0;
HWND MainWindow = nullptr;
int32_t LayoutOffset = 0;
int32_t DisplayMode = 0;
Image* SplashImage;
Image* LogoStrip;
Image* BindingImage;
Image* TextureImage;
Image* BottomBar;
Image* TitleBanner;
Image* ItemPlank;
Image* SelectedPlank;
Image* BoardImage;
Image* PieceSheet;
uint16_t SpriteKeyColour;
GXKeyList DefaultKeys;
int16_t KeyLeft = -10, KeyRight = -10, KeyUp = -10, KeyDown = -10, KeyPlay = -10, KeyExit = -10;
int32_t BindingIndex, PendingActivate, TapX, TapY, TapWaiting;

int GameMain() { return 0; }
