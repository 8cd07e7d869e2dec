// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The browser build's back end: the browser as the device, drawing on the page's canvas and taking
// the page's input, with the page's own About box, waits, full screen, buttons and storage. Every
// call between the page and the game is listed in backends/web/page_api.h. Only the WebAssembly
// build has it.
#pragma once

#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <memory>

#include "device/backend.h"

// The back end of the page; its window does not open when the page has no canvas to draw on.
std::unique_ptr<Backend> MakeWebBackend();
// Tells the page that the game has ended (Exit), so that it can offer to play again.
void WebGameEnded();
// Runs the game's loop from the browser's, which a page may never block. The loop's first turn,
// after main() has returned, is `start` (the browser shows the canvas between the two); then
// `step` handles what is ready and names how long until it next has something to do, and the page
// calls it again then, or at once after the player's input. Once either returns false, `ended`
// gets the exit code. Returns at once.
void RunPageLoop(bool (*start)(int* exitCode), bool (*step)(uint32_t* waitMs, int* exitCode),
                 void (*ended)(int exitCode));
#endif
