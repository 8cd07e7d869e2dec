// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Process entry: the device's command line, then the game.
#include <cstdio>
#include <string>

#include "gfx/STGapiBuffer.h"
#include "host/options.h"
#include "screens/pictures.h"
#include "shell/frames_busy.h"
#include "shell/page_save.h"
#include "shell/shell.h"
#include "shell/state_report.h"
#include "storage/custom_keys.h"
#include "storage/settings.h"

int main(int argc, char** argv) {
  int rc = ParseCommandLine(argc, argv);
  if (rc >= 0) return rc;
  // A profile whose screen cannot hold its layout's picture would have every frame written past
  // the end of the device's frame buffer: it is refused before a window opens.
  const std::string problem = DeviceProblem();
  if (!problem.empty()) {
    std::fprintf(stderr, "oxtavel: %s\n", problem.c_str());
    return 2;
  }
  rc = StartDevice();
  if (rc >= 0) return rc;
  // The buffers read the display's geometry; the profile is known only now.
  ReconstructDisplayBuffers();
  SetStateReporter(GameStateJson);
  SetFramesBusyQuery(FramesBusy);
  SetSettingsReporter(SettingsDigits);
  SetPageSaveHook(SavePageData);
  SetBoundKeysQuery([](int keys[6]) {
    const int16_t bound[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
    for (int i = 0; i < 6; ++i) keys[i] = bound[i];
  });
  rc = GameMain();
  // A failed output (a recording, a replay's frame) ends the run non-zero even when the game did not.
#ifdef __EMSCRIPTEN__
  const int stopped = StopDevice();
  return rc != 0 ? rc : stopped;
#else
  ExitDevice(rc);
#endif
}
