// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game in progress kept in game.dat beside the settings files: written after every move and at
// every end of the program but the player's own, taken up again at the next start, removed when
// the player leaves it.
#pragma once

#include <string>

// Writes game.dat from the game now running, as the settings files are written (a fresh file
// renamed over the old, a link or another name of a file written through only when that file holds
// a kept game or nothing, a read-only file left alone). A failure is named on stderr once a run; a
// file the start left alone is not written and not named again. A lifted piece is written back on
// its home cell; the running game is not changed. With no game running nothing is written. False
// only when a running game could not be kept.
bool KeepGameIfRunning();
// The turn controller's report of a completed move: the game is kept at once, so that a kill or a
// power cut loses at most the move being made.
void KeepGameAfterMove();
// At start-up, once the settings are read: a valid game.dat puts the program straight into its
// game (the computer answers at once if it was to move), at the game's level and pieces, while the
// settings keep the player's own. An empty file is no game and says nothing. A file that is not a
// kept game is named once on stderr and left as it is; the start is then the usual one, and when
// the file is reached through a link or other names this run keeps no game at all.
void ResumeKeptGame();
// The player leaves the game: the level and pieces are the player's own again, and the game.dat
// this run took up or wrote is removed, or emptied where the folder does not let it go.
void ForgetKeptGame();
// The text of the game this run took up at start-up (no line end), or empty.
const std::string& ResumedGameText();
