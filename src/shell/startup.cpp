// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Start-up and shutdown: the layout, the display, the splash, the pictures, font, sound and settings.
#include "audio/audio.h"
#include "replay/recorder.h"
#include "resource_ids.h"
#include "screens/binding.h"
#include "screens/menu.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"
#include "shell/friend_game.h"
#include "shell/kept_game.h"
#include "shell/shell.h"
#include "storage/settings.h"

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
  ReloadPicture(&SplashImage, resource_id::kSplash);
  BackBuffer.AllocateOffscreen();
  BackBuffer.CopyFrom(Backdrop);
  ClearToBlack();
  DrawSplash();
  PresentFrame();

  LoadPictures();
  OpenSpeaker();
  LoadSounds();
  LoadSettings();
  SwitchPage(kMainPage, 0);
  StartMusic();
  // A game with a friend opened from a link comes first; it leaves the kept game as it is.
  // Otherwise a game kept when the program last ended goes on where it was; the music plays on in it.
  if (!TakeUpFriendGame()) ResumeKeptGame();
  return 1;
}

void ShutDown() {
  GXCloseDisplay();
  GXCloseInput();
}
