// Process entry: the device's command line, then the game.
#include "gfx/STGapiBuffer.h"
#include "platform/options.h"
#include "shell/frames_busy.h"
#include "shell/shell.h"
#include "shell/state_report.h"

int main(int argc, char** argv) {
  int rc = ParseCommandLine(argc, argv);
  if (rc >= 0) return rc;
  rc = StartDevice();
  if (rc >= 0) return rc;
  // The buffers read the display's geometry; the profile is known only now.
  ReconstructDisplayBuffers();
  SetStateReporter(GameStateJson);
  SetFramesBusyQuery(FramesBusy);
  rc = GameMain();
  StopDevice();
  return rc;
}
