// The game in progress kept in game.dat beside the settings files: kept at every end of the
// program but the player's own, taken up again at the next start, removed when the player leaves it.
#pragma once

#include <string>

// Writes game.dat from the game now running, as the settings files are written (a fresh file
// renamed over the old, links written through, a read-only file left alone, each failure named
// on stderr). A lifted piece is written back on its home cell; the running game is not changed.
// With no game running nothing is written. False only when a running game could not be kept.
bool KeepGameIfRunning();
// At start-up, once the settings are read: a valid game.dat puts the program straight into its
// game (the computer answers at once if it was to move). A file that is not a kept game is named
// once on stderr and left as it is; the start is then the usual one.
void ResumeKeptGame();
// The player leaves the game: the game.dat this run took up or wrote is removed.
void ForgetKeptGame();
// The text of the game this run took up at start-up (no line end), or empty.
const std::string& ResumedGameText();
