// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A headless run of a replay script: the headless back end driven by the script, and a data
// folder that is not the player's unless --data-dir names one.
#pragma once

#include <memory>
#include <optional>

#include "device/backend.h"
#include "replay/replay.h"

// Makes the headless back end for `script` into *backend: takes the script's seed unless --seed
// gave one, makes the run's private data folder unless --data-dir named one, and writes the
// recording's settings and kept game there. Returns nothing to go on, or the exit code to end with
// (each failure said on stderr).
std::optional<int> StartReplayRun(ReplayScript script, std::unique_ptr<Backend>* backend);
// Finishes the replay's outputs (its state lines, frames, figure) and removes its private data
// folder. `interrupted`: a quit signal ended the run before the script's end. False when an
// output could not be written. Does nothing when no replay runs.
bool FinishReplayRun(bool interrupted = false);
