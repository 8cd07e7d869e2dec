// Process entry: the device's command line, then the game.
#include "gfx/STGapiBuffer.h"
#include "platform/options.h"
#include "shell/frames_busy.h"
#include "shell/shell.h"
#include "shell/state_report.h"
#include "storage/settings.h"

int main(int argc, char** argv) {
  int rc = ParseCommandLine(argc, argv);
  if (rc >= 0) return rc;
  rc = StartDevice();
  if (rc >= 0) return rc;
  // The buffers read the display's geometry; the profile is known only now.
  ReconstructDisplayBuffers();
  SetStateReporter(GameStateJson);
  SetFramesBusyQuery(FramesBusy);
  SetSettingsReporter(SettingsDigits);
  rc = GameMain();
  // A failed output (a recording, a replay's frame) ends the run non-zero even when the game did not.
#ifdef __EMSCRIPTEN__
  const int stopped = StopDevice();
  return rc != 0 ? rc : stopped;
#else
  ExitDevice(rc);
#endif
}
