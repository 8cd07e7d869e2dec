// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six settings files' format: their names, how many digits each holds and the groups of
// digits its number is made of. Plain data, read by the game's settings reader and writer and by
// the replay scripts' `settings` line, so that the files are described once.
#pragma once

#include <cstddef>
#include <cstdint>

// One group of digits in a file's number: read as number / scale % 10^width - offset (width 0:
// the whole number, as read), written as (value + offset) * scale, the groups added up.
struct SettingsGroup {
  int32_t scale;
  int32_t width;
  int32_t offset;
};

struct SettingsFileFormat {
  const char* name;
  size_t digits;    // the last digits of the number, most significant first, no line end
  size_t lineSize;  // the longest line read from the file
  int groupCount;
  SettingsGroup groups[6];  // most significant first
};

// The six files, in the order they are read and written.
enum SettingsFile { kRecordFile, kSoundFile, kCareerFile, kKeysFile, kKeys2File, kKeys3File, kSettingsFileCount };

inline constexpr SettingsFileFormat kSettingsFiles[kSettingsFileCount] = {
    // The difficulty level.
    {"record.dat", 5, 14, 1, {{1, 0, 0}}},
    // Pieces (0 = 18, 1 = 9), music volume, effects volume.
    {"sound.dat", 5, 14, 3, {{10000, 1, 1}, {100, 2, 10}, {1, 2, 10}}},
    // Career counters c1-c6.
    {"career.dat", 8, 14, 6,
     {{10000000, 1, 1}, {1000000, 1, 1}, {10000, 2, 10}, {1000, 1, 1}, {100, 1, 1}, {1, 2, 10}}},
    // Two custom keys each: Right and Left, Exit and Play, Down and Up; each code plus 100.
    {"keys.dat", 6, 24, 2, {{1000, 3, 100}, {1, 3, 100}}},
    {"keys2.dat", 6, 24, 2, {{1000, 3, 100}, {1, 3, 100}}},
    {"keys3.dat", 6, 24, 2, {{1000, 3, 100}, {1, 3, 100}}},
};
