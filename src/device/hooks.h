// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The device's hooks into the layers above it: the recorder that hears its input, the desktop's
// quit requests, and the game's reporters that the replay tools and the page read. The device
// includes none of those layers; main() installs what the run needs.
#pragma once

#include <cstdint>
#include <string>

#include "device/device.h"

// What the device tells a recording, where it happens: the message loop's start (once the game
// has read its settings), each timer message delivered, each input message posted, each sleep.
struct InputRecorder {
  void (*begin)();
  void (*tick)(uint32_t clock);
  void (*message)(uint32_t clock, UINT message, WPARAM wParam, LPARAM lParam);
  void (*sleep)(uint32_t ms);
};
// The recorder the device calls; null (the default) records nothing. The pointee must outlive the run.
void SetInputRecorder(const InputRecorder* recorder);

// True once each time the desktop has asked the program to end (a hang-up, interrupt or terminate
// signal); the message loop then closes the window as its close button would. Null: never asked.
using QuitRequestQuery = bool (*)();
void SetQuitRequestQuery(QuitRequestQuery query);

// The game's state as one line of JSON, for the replay script's `state` command.
using StateReporter = std::string (*)();
void SetStateReporter(StateReporter reporter);
StateReporter CurrentStateReporter();
// The settings as the six files would hold them now (a recording's `settings` line).
using SettingsReporter = std::string (*)();
void SetSettingsReporter(SettingsReporter reporter);
SettingsReporter CurrentSettingsReporter();
