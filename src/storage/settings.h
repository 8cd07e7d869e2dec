// The six settings files: difficulty, pieces and volumes, career counters, custom keys.
#pragma once

#include <cstdint>

// Career counters c1-c6 (index 0-5), read, kept and written back.
extern int32_t Career[6];

// Reads record.dat, sound.dat (setting both speaker volumes), career.dat and the three key
// files from ModuleDirectory(), creating the missing ones empty.
void LoadSettings();
// Writes the six files, each replaced whole or not at all.
void SaveSettings();
// Writes career.dat alone.
void SaveCareerFile();
// The decimal value of an all-digit text; 0 for an empty text or any other character.
int32_t ParseDigits(const char* text);
