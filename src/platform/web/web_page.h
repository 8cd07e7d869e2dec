// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The browser build's ties to its page: the About text, the end of the game, keeping the settings,
// waiting for input.
// Only the WebAssembly build has these (the page is dist/web/index.html).
#pragma once

#ifdef __EMSCRIPTEN__
// Shows the About text on the page, beside the canvas, without stopping the game.
void WebShowAbout(const char* text);
// Tells the page that the game has ended (Exit), so that it can offer to play again.
void WebGameEnded();
// Stores the data folder in the browser's lasting storage; the page runs one store at a time.
void WebStoreUserData();
// Gives the browser the page for `ms` milliseconds, or until just after the player's next input
// (a key, the mouse, a touch, the page's focus or visibility), whichever comes first.
void WebWaitForInput(int ms);
#endif
