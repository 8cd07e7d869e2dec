// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six settings files: difficulty, pieces and volumes, career counters, custom keys.
#pragma once

#include <cstdint>
#include <string>

// Career counters c1-c6 (index 0-5), read, kept and written back.
extern int32_t Career[6];

// Reads record.dat, sound.dat (setting both speaker volumes), career.dat and the three key
// files from ModuleDirectory(). Nothing is created. A missing file leaves its values as they
// were, except that a missing keys2.dat binds Play to the A key and Exit to Escape; a file that
// is there but cannot be read (not a regular file, no permission) is named on stderr, leaves its
// values as they were, and is not written over by the saves that follow; so is a file reached
// through a link or other names that holds anything but that file's digits (someone else's).
// A load begins a run: what is said once a run may be said again.
void LoadSettings();
// Writes the six files, each replaced whole or not at all; the data folder is made first if it
// is missing. Each file that is not saved is named on stderr with the reason, once a run. True
// when all six were saved.
bool SaveSettings();
// Writes career.dat alone, as SaveSettings does. True when it was saved.
bool SaveCareerFile();
// At the run's first save (of a settings file or the kept game), once the data folder `dir` is
// there: removes the new files that saves killed in an earlier run left in it (RemoveStaleTemporaries).
void TidyDataFolderOnce(const std::string& dir);
// A game taken up from game.dat plays at its own level and pieces, which are not the player's
// choice: HoldPlayerChoices keeps DifficultyLevel and PiecesOption as they are now (unless they are
// held already) for the settings files to be saved from while that game runs; RestorePlayerChoices
// puts them back when it ends. LoadSettings drops what is held: what it reads is the player's own.
void HoldPlayerChoices();
void RestorePlayerChoices();
// What SaveSettings would write now: the six files' digits in the order above, one space apart
// (a recording starts with them, so that its replay starts from the same settings).
std::string SettingsDigits();
// The decimal value of an all-digit text; 0 for an empty text or any other character.
int32_t ParseDigits(const char* text);

// The key files hold each code plus 100 in three digits, and read a negative code back as
// unassigned: only codes 0-899 come back as they were saved.
constexpr int32_t kLowestStorableKey = 0;
constexpr int32_t kHighestStorableKey = 899;
constexpr bool IsStorableKey(int32_t code) { return code >= kLowestStorableKey && code <= kHighestStorableKey; }
