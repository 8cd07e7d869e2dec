// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Shared helpers for the unit tests.
#include "test_support.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/state.h"
#include "gfx/STGapiBuffer.h"
#include "device/gx.h"
#include "device/profile.h"
#include "device/resources.h"
#include "screens/pictures.h"
#include "screens/screen_mode.h"

void SetUpScreen(const char* profileName) {
  const DeviceProfile* profile = FindProfile(profileName);
  SelectProfile(profile);
  GXCloseDisplay();
  // Must follow SelectProfile, as the buffers and the layout are set up for the profile just
  // chosen.
  ReconstructDisplayBuffers();
  ChooseLayout();
  // In raw frame buffer mode the display is not opened through GX.
  if (!RawFrameBufferMode) GXOpenDisplay(nullptr, GX_FULLSCREEN);
  DefaultKeys = GXGetDefaultKeys(GX_NORMALKEYS);
  Backdrop.AllocateOffscreen();
  BackBuffer.AllocateOffscreen();
  // Black backdrop, as the all-black start-up picture paints it.
  for (int32_t o = Backdrop.minOffset; Backdrop.origin && o <= Backdrop.maxOffset; ++o) Backdrop.origin[o] = 0;
  // Makes the back buffer as black as the backdrop before the splash image is made from it.
  BackBuffer.CopyFrom(Backdrop);
  HBITMAP splash = LoadBitmapResource(302);
  // Frees the picture of an earlier call, so that switching profiles does not leak it.
  ReleaseImage(SplashImage);
  SplashImage = BackBuffer.ImageFromBitmap(splash);
  DeleteBitmap(splash);
  LoadPictures();
}

void SetBoard(const Rows& rows) {
  std::memset(Board, 0, sizeof Board);
  for (int r = 0; r < kBoardSize; r++)
    for (int c = 0; c < kBoardSize; c++) Board[r][c] = rows[r][c] == 'B' ? kBlack : rows[r][c] == 'W' ? kWhite : 0;
}

// Counts cells equal to side, so 0 would count the empty ones.
int CountOnBoard(int32_t side) {
  int n = 0;
  for (int r = 0; r < kBoardSize; r++)
    for (int c = 0; c < kBoardSize; c++) n += Board[r][c] == side;
  return n;
}

const uint16_t* LastFrame(int* width, int* height) { return ShownFrame(width, height); }

// Folders made by MakeTempDir, removed when the test program ends.
static std::vector<std::string>* TempDirs = nullptr;

static void RemoveTempDirs() {
  // Null until MakeTempDir has made its first folder.
  if (!TempDirs) return;
  std::error_code ec;
  for (const std::string& d : *TempDirs) std::filesystem::remove_all(d, ec);
}

// Returns an empty string if the folder cannot be made.
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "oxtavel-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  // mkdtemp needs a terminated, writable string, which it fills in with the final name.
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return {};
  if (!TempDirs) {
    // Never deleted, so the list is still there when the exit handler walks it; registering here,
    // on first use, makes the handler run once.
    TempDirs = new std::vector<std::string>;
    std::atexit(RemoveTempDirs);
  }
  TempDirs->push_back(buf.data());
  return buf.data();
}
