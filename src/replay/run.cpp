// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A headless run of a replay script: its back end, its driver and its private data folder.
#include "replay/run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "backends/headless/headless_backend.h"
#include "device/device.h"
#include "host/options.h"
#include "replay/replay.h"

// A replay keeps its settings in a folder of its own unless --data-dir names one, so it never
// reads or writes the player's files. Made by StartReplayRun, removed by FinishReplayRun.
static std::string PrivateDataDir;

static bool MakePrivateDataFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/oxtavel-replay-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "oxtavel: cannot make a folder for the replay's settings in %s: %s\n",
                 tmp && *tmp ? tmp : "/tmp", std::strerror(errno));
    return false;
  }
  PrivateDataDir = pattern;
  return true;
}

static void RemovePrivateDataFolder() {
  if (PrivateDataDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(PrivateDataDir, ec);
  PrivateDataDir.clear();
}

// The replay driver of a headless run, which the headless back end asks for work.
static std::unique_ptr<ReplayDriver> Replay;

std::optional<int> StartReplayRun(ReplayScript script, std::unique_ptr<Backend>* backend) {
  // A headless run is heard by nobody: keep the sound card out of it unless a test asks for a driver.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // --seed wins over a seed in the script.
  if (script.hasSeed && !Options.hasSeed) {
    Options.hasSeed = true;
    Options.seed = script.seed;
  }
  if (Options.dataDir.empty()) {
    if (!MakePrivateDataFolder()) return 1;
    SetDataDirectory(PrivateDataDir);
  }
  // A recording's settings are where its replay starts from.
  if (!script.settings.empty() && !WriteScriptSettings(script.settings, ModuleDirectory())) {
    RemovePrivateDataFolder();
    return 1;
  }
  // So is its kept game; without a `game` line the data folder's own game.dat, if any, is taken up.
  if (!script.game.empty() && !WriteScriptGame(script.game, ModuleDirectory())) {
    RemovePrivateDataFolder();
    return 1;
  }
  auto headless = std::make_unique<HeadlessBackend>();
  Replay = std::make_unique<ReplayDriver>(std::move(script), *headless, Options.timedemo);
  headless->SetWorkSource([] { return Replay->Next(); });
  *backend = std::move(headless);
  return std::nullopt;
}

bool FinishReplayRun(bool interrupted) {
  bool written = true;
  if (Replay) written = Replay->Finish(interrupted);
  RemovePrivateDataFolder();
  return written;
}
