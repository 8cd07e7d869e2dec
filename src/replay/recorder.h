// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Records the session as a replay script (--record FILE): its head (seed, settings), then every
// input message, tick and sleep where the device delivers it.
#pragma once

#include <cstdint>
#include <string>

#include "device/device.h"

// Creates the recording's file; false, with *why, when it cannot be made.
bool OpenRecording(const std::string& path, std::string* why);
// The seed of this run, for the head.
void RecordSeed(uint32_t seed);
// The seed of this run: --seed, the script's, or else the tick count now; the recording keeps it.
uint32_t SeedForRun();
// The text of the kept game this run took up at start-up (the head's `game` line).
void RecordKeptGame(const std::string& text);
// Writes the head if it is not written yet: the seed, the settings as they stand now and the kept
// game taken up, if any. The device calls it, through the InputRecorder hook main() installs, when
// its message loop starts, once the game has read its settings.
void BeginRecording();
// Finishes the recording. False when any of it could not be written (said on stderr at once).
bool StopRecording();
// A timer message delivered at the given clock.
void RecordTick(uint32_t clock);
// The game slept: the replay's clock moves by the same amount on its own.
void RecordSleep(uint32_t ms);
// A script command that produces no message (`state`, `shot FILE`), passed on as it stands.
void RecordCommand(uint32_t clock, const std::string& line);
// An input message posted at the given clock.
void RecordMessage(uint32_t clock, UINT message, WPARAM wParam, LPARAM lParam);
