// The desktop's polite requests to end (hang-up, interrupt, terminate): noted, then handled in the loop.
#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

// Set by the handler, taken by the message loop, which saves the settings on the main thread.
static volatile sig_atomic_t QuitSignalled = 0;

static void NoteQuit(int) { QuitSignalled = 1; }

void InstallQuitSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteQuit;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns early, so the request is seen at once.
  action.sa_flags = 0;
  for (int sig : {SIGHUP, SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool TakeQuitSignal() {
  if (!QuitSignalled) return false;
  QuitSignalled = 0;
  return true;
}

bool QuitSignalPending() { return QuitSignalled != 0; }
