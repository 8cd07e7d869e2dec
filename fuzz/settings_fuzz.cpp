// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes in the six settings files load, save and load again without harm,
// and always leave values the game can use; the same bytes as a kept game are either refused or
// are exactly the text that game is written as.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/audio.h"
#include "game/state.h"
#include "device/device.h"
#include "storage/custom_keys.h"
#include "storage/game_file.h"
#include "storage/settings.h"

static const char* kFiles[] = {"record.dat", "sound.dat", "career.dat", "keys.dat", "keys2.dat", "keys3.dat"};

static const std::string& Folder() {
  static std::string dir = [] {
    char name[] = "/tmp/oxtavel-fuzz-XXXXXX";
    std::string made = mkdtemp(name) ? name : "/tmp";
    SetDataDirectory(made);
    return made;
  }();
  return dir;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = Folder();
  // The input is cut into six files at its 0xFF bytes.
  size_t start = 0;
  for (const char* name : kFiles) {
    size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (f) {
      if (end > start) std::fwrite(data + start, 1, end - start, f);
      std::fclose(f);
    }
    start = end < size ? end + 1 : size;
  }
  LoadSettings();
  if (DifficultyLevel < 0 || DifficultyLevel > 2 || PiecesOption < 0 || PiecesOption > 1) std::abort();
  if (Speaker.volumeSounds() > 32 || Speaker.volumeMusics() > 64) std::abort();
  SaveSettings();
  const int32_t level = DifficultyLevel, pieces = PiecesOption;
  const int16_t left = KeyLeft, exitKey = KeyExit;
  LoadSettings();
  // What was saved reads back as it was.
  if (DifficultyLevel != level || PiecesOption != pieces || KeyLeft != left || KeyExit != exitKey) std::abort();

  const std::string text(reinterpret_cast<const char*>(data), size);
  KeptGame game;
  std::string why;
  if (ParseKeptGame(text, &game, &why)) {
    const std::string written = KeptGameText(game);
    if (written != text && written != text + "\n") std::abort();
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
