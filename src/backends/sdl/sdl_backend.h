// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The SDL back end: a window showing the handheld's screen scaled up; keyboard, controllers, and
// mouse and touch as the stylus. The keys' codes and help it shares with the page's back end
// (backends/keys.h, backends/key_help.h).
#pragma once

#include <memory>

#include "device/backend.h"

// What the About box says, with the player's keys as the game has them bound now (kept until the
// next call).
const char* AboutText();

// Shows the About box with this text and waits for its Done button (the About box process's
// work). False, with one line on stderr, when it cannot be shown.
bool ShowAboutMessageBox(const char* text);

// Null, with one line on stderr, when there is no usable display.
std::unique_ptr<Backend> MakeSdlBackend(int scale, bool fullscreen);
