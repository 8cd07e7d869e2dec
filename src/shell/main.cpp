// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Process entry: reads the command line, chooses the back end (a window, the page, or a replay
// script run headless), starts the recording if one is asked for, installs the game's hooks into
// the device, runs the game and ends the run.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#ifdef __EMSCRIPTEN__
#include "backends/web/web_backend.h"
#else
#include "backends/sdl/about_box.h"
#include "backends/sdl/sdl_backend.h"
#endif
#include "device/backend.h"
#include "device/hooks.h"
#include "device/profile.h"
#include "gfx/STGapiBuffer.h"
#include "host/options.h"
#include "host/signals.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "replay/run.h"
#include "screens/pictures.h"
#include "shell/frames_busy.h"
#include "shell/friend_game.h"
#include "shell/page_save.h"
#include "shell/shell.h"
#include "shell/state_report.h"
#include "storage/custom_keys.h"
#include "storage/settings.h"

// The back end of this run; it lives until the run ends.
static std::unique_ptr<Backend> ActiveBackend;

// The next link of a game with a friend: on stdout, one line, and handed to the back end to copy.
static void OfferFriendLink(const std::string& link, const std::string& turn) {
  std::printf("%s\n", link.c_str());
  std::fflush(stdout);
  if (ActiveBackend) ActiveBackend->OfferText(link.c_str(), turn.c_str());
}

// The device's profile and data folder, as the command line names them.
static void ChooseProfileAndFolder() {
  SelectProfile(FindProfile(Options.device.c_str()));
  if (!Options.dataDir.empty()) SetDataDirectory(Options.dataDir);
}

#ifdef __EMSCRIPTEN__
// Sets up the page's device: profile, data folder, back end. A page has no signals, replays or
// recordings (its command line is the page's own). Returns nothing to go on, or the exit code.
static std::optional<int> StartDevice() {
  ChooseProfileAndFolder();
  ActiveBackend = MakeWebBackend();
  if (!ActiveBackend) return 1;
  SetBackend(ActiveBackend.get());
  return std::nullopt;
}

// Ends the page's run: closes the back end and tells the page. Returns 0.
static int StopDevice() {
  SetBackend(nullptr);
  ActiveBackend.reset();
  WebGameEnded();
  return 0;
}
#else
// What the device tells the recording (--record): every input message, tick and sleep.
static const InputRecorder kRecording = {BeginRecording, RecordTick, RecordMessage, RecordSleep};

// Sets up the device from Options: profile, data folder, recording, back end. Returns nothing to
// go on, or the exit code to end with.
static std::optional<int> StartDevice() {
  InstallQuitSignals();
  SetQuitRequestQuery(TakeQuitSignal);
  ChooseProfileAndFolder();
  ReplayScript script;
  if (Options.headless && !LoadReplayScript(Options.script, &script)) return 2;
  if (!Options.record.empty()) {
    std::string why;
    if (!OpenRecording(Options.record, &why)) {
      std::fprintf(stderr, "oxtavel: cannot write the recording %s: %s\n", Options.record.c_str(), why.c_str());
      return 2;
    }
    SetInputRecorder(&kRecording);
  }
  if (Options.headless) {
    if (std::optional<int> rc = StartReplayRun(std::move(script), &ActiveBackend)) return rc;
  } else {
    ActiveBackend = MakeSdlBackend(Options.scale, Options.fullscreen);
    if (!ActiveBackend) return 1;
    // The running game keeps its own folder, window and profile: what this start asked for is lost.
    if (ActiveBackend->OtherInstanceRunning() && !Options.link.empty())
      std::fprintf(stderr, "oxtavel: the link was not taken: the game already runs; leave it and start again with --link\n");
    if (ActiveBackend->OtherInstanceRunning() && !Options.named.empty())
      std::fprintf(stderr, "oxtavel: not applied, the running game keeps its own: %s\n", Options.named.c_str());
  }
  SetBackend(ActiveBackend.get());
  return std::nullopt;
}

// A signal's name as the shell knows it.
static const char* SignalName(int sig) {
  switch (sig) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

// Ends the process at once after a run: finishes the recording and the replay's outputs, removes
// the replay's private folder and exits with `code` (1 when an output failed and `code` is 0;
// 128 + the signal's number, said on stderr, when a quit signal ended a headless run), leaving the
// window and the sound device for the system to free.
[[noreturn]] static void ExitDevice(int code) {
  // A replay that a signal ended did not run to its end: it saved like the window's close, and
  // says it was stopped and ends as the shell expects of a process that a signal stopped. The
  // windowed game ends as after its close button.
  const int signal = Options.headless ? QuitSignalNumber() : 0;
  bool written = StopRecording();
  written &= FinishReplayRun(signal != 0);
  if (code == 0 && !written) code = 1;
  if (signal) {
    std::fprintf(stderr, "oxtavel: interrupted by %s before the script's end; the settings were saved\n",
                 SignalName(signal));
    code = 128 + signal;
  }
  // The settings are saved by now. Tearing down the window, the renderer and SDL's threads one by
  // one costs tens of milliseconds that the player waits for; the system frees all of it at once.
  std::fflush(nullptr);
  std::_Exit(code);
}
#endif

int main(int argc, char** argv) {
  if (std::optional<int> rc = ParseCommandLine(argc, argv)) return *rc;
#ifndef __EMSCRIPTEN__
  // The game's own About box, in a process of its own (see about_box.h).
  if (Options.aboutBox)
    return RunAboutBoxProcess(Options.aboutBoxArgument.empty() ? nullptr : Options.aboutBoxArgument.c_str());
#endif
  // A profile whose screen cannot hold its layout's picture would have every frame written past
  // the end of the device's frame buffer: it is refused before a window opens.
  const std::string problem = DeviceProblem();
  if (!problem.empty()) {
    std::fprintf(stderr, "oxtavel: %s\n", problem.c_str());
    return 2;
  }
  if (!Options.link.empty()) {
    std::string why;
    if (!OpenFriendLink(Options.link, &why)) {
      std::fprintf(stderr, "oxtavel: %s\n", why.c_str());
      return 2;
    }
  }
  if (std::optional<int> rc = StartDevice()) return *rc;
  // The buffers read the display's geometry; the profile is known only now.
  ReconstructDisplayBuffers();
  SetStateReporter(GameStateJson);
  SetFramesBusyQuery(FramesBusy);
  SetSettingsReporter(SettingsDigits);
  SetPageSaveHook(SavePageData);
  SetFriendLinkOffer(OfferFriendLink);
  SetBindingCancelHook(CancelPageBinding);
  SetBoundKeysQuery([](int keys[6]) {
    const int16_t bound[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
    for (int i = 0; i < 6; ++i) keys[i] = bound[i];
  });
#ifdef __EMSCRIPTEN__
  // The page's thread belongs to the browser: the game starts in its loop's first turn and then
  // runs a step at a time.
  RunPageLoop(StartGame, StepGame, [](int) { StopDevice(); });
  return 0;
#else
  // A failed output (a recording, a replay's frame) ends the run non-zero even when the game did not.
  ExitDevice(GameMain());
#endif
}
