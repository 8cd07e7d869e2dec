// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six settings files: difficulty, pieces and volumes, career counters, custom keys.
#include "storage/settings.h"

#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "game/state.h"
#include "platform/device.h"
#include "platform/files.h"
#include "shell/custom_keys.h"

// Career counters c1-c6 (index 0-5), read, kept and written back.
int32_t Career[6] = {2, 1, 0, 1, 1, 0};

namespace {

// The six files, in the order they are read and written.
enum SettingsFile { kRecord, kSound, kCareer, kKeys, kKeys2, kKeys3, kFileCount };
const char* const kFileNames[kFileCount] = {"record.dat", "sound.dat", "career.dat",
                                            "keys.dat",   "keys2.dat", "keys3.dat"};

// Each file that the last load found there but could not read, by its path (empty: none).
std::string UnreadableAtLoad[kFileCount];

// Longest line read from a key file, and from the other files.
constexpr size_t kKeyLineSize = 24;
constexpr size_t kLineSize = 14;

std::string SettingsPath(const std::string& dir, SettingsFile file) { return dir + "/" + kFileNames[file]; }

// The text that two line reads of at most `lineSize` characters each leave in one buffer: the
// second line when there is one, else the first, else nothing. A read stops after a line end.
std::string TextOfTwoLineReads(const std::string& data, size_t lineSize) {
  std::string text;
  size_t pos = 0;
  for (int i = 0; i < 2 && pos < data.size(); ++i) {
    size_t end = pos;
    while (end < data.size() && end - pos < lineSize)
      if (data[end++] == '\n') break;
    text = data.substr(pos, end - pos);
    pos = end;
  }
  return text;
}

// Reads one file's number. False when there was no number to read: no file (or no folder to keep
// files in), or one that cannot be read, which is then said on stderr and never written over.
bool ReadSettingsFile(SettingsFile file, int32_t* number) {
  UnreadableAtLoad[file].clear();
  const std::string dir = ModuleDirectory();
  if (dir.empty()) return false;
  const std::string path = SettingsPath(dir, file);
  const size_t lineSize = file >= kKeys ? kKeyLineSize : kLineSize;
  std::string data, why;
  switch (ReadSmallFile(path, 2 * lineSize, &data, &why)) {
    case FileFound::Missing:
      return false;
    case FileFound::Unusable:
      std::fprintf(stderr, "oxtavel: %s not read (%s); it will not be written over\n", path.c_str(), why.c_str());
      UnreadableAtLoad[file] = path;
      return false;
    case FileFound::Read:
      break;
  }
  // The text ends at a zero byte, as a C string read from the file did.
  *number = ParseDigits(TextOfTwoLineReads(data, lineSize).c_str());
  return true;
}

// A key file's number: each code plus 100, in three digits.
int64_t KeyFileNumber(int16_t high, int16_t low) { return (int64_t{high} + 100) * 1000 + (int64_t{low} + 100); }

// What a file holds for the values now in memory: the last `digits` digits of its number, most
// significant first, no line end.
std::string FileText(SettingsFile file) {
  const int32_t* c = Career;
  int64_t number = 0;
  int digits = 6;
  switch (file) {
    case kRecord:
      number = DifficultyLevel;
      digits = 5;
      break;
    case kSound:
      number = int64_t{PiecesOption} * 10000 + int64_t{Speaker.volumeMusics()} * 100 + Speaker.volumeSounds() + 11010;
      digits = 5;
      break;
    case kCareer:
      number = int64_t{c[0]} * 10000000 + int64_t{c[1]} * 1000000 + int64_t{c[2]} * 10000 + int64_t{c[3]} * 1000 +
               int64_t{c[4]} * 100 + c[5] + 11101110;
      digits = 8;
      break;
    case kKeys: number = KeyFileNumber(KeyRight, KeyLeft); break;
    case kKeys2: number = KeyFileNumber(KeyExit, KeyPlay); break;
    case kKeys3: number = KeyFileNumber(KeyDown, KeyUp); break;
    default: break;
  }
  int64_t modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  int64_t rest = (number % modulus + modulus) % modulus;
  std::string text(static_cast<size_t>(digits), '0');
  for (int k = digits - 1; k >= 0; --k) {
    text[static_cast<size_t>(k)] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return text;
}

// Writes the file from the values now in memory. Every file that is not written is named on
// stderr with the reason. A file that could not be read at start-up still holds the player's
// settings and is left alone.
bool WriteSettingsFile(SettingsFile file) {
  const std::string dir = ModuleDirectory();
  // No folder to keep settings in: start-up has said so already.
  if (dir.empty()) return false;
  const std::string text = FileText(file);
  const std::string path = SettingsPath(dir, file);
  std::string why;
  if (UnreadableAtLoad[file] == path)
    why = "it could not be read at start-up";
  else if (MakeFolders(dir, &why) && ReplaceFileContents(path, text, &why))
    return true;
  std::fprintf(stderr, "oxtavel: %s not saved: %s\n", path.c_str(), why.c_str());
  return false;
}

// A key code as the handheld kept it: 16 bits, and -10 (unassigned) for anything negative.
int16_t DecodeKey(int32_t value) {
  const int16_t key = static_cast<int16_t>(value);
  return key < 0 ? static_cast<int16_t>(-10) : key;
}

bool ReadKeyFile(SettingsFile file, int16_t* high, int16_t* low) {
  int32_t number = 0;
  if (!ReadSettingsFile(file, &number)) return false;
  *low = DecodeKey(number % 1000 - 100);
  *high = DecodeKey(number / 1000 % 1000 - 100);
  return true;
}


void ReadCareerFile() {
  int32_t number = 0;
  if (!ReadSettingsFile(kCareer, &number)) return;
  int32_t* c = Career;
  c[5] = number % 100 - 10;
  if (c[5] < 0) c[5] = 0;
  c[4] = number / 100 % 10 - 1;
  if (c[4] < 1) c[4] = 1;
  c[3] = number / 1000 % 10 - 1;
  if (c[3] < 1) c[3] = 1;
  c[2] = number / 10000 % 100 - 10;
  if (c[2] < 0) c[2] = 0;
  c[1] = number / 1000000 % 10 - 1;
  if (c[1] < 0) c[1] = 1;
  c[0] = number / 10000000 % 10 - 1;
  if (c[0] < 0) c[0] = 2;
}

}  // namespace

void LoadSettings() {
  int32_t number = 0;
  // A level the menus cannot show (a damaged file) is the default level instead.
  if (ReadSettingsFile(kRecord, &number)) DifficultyLevel = number >= 0 && number <= 2 ? number : 0;

  // An unreadable or empty sound file stands for 9 pieces, music 64 and effects 32.
  number = 0;
  ReadSettingsFile(kSound, &number);
  if (number == 0) number = 27442;
  const int32_t sound = number % 100 - 10;
  const int32_t music = number / 100 % 100 - 10;
  const int32_t pieces = number / 10000 % 10 - 1;
  PiecesOption = pieces == 0 || pieces == 1 ? pieces : 1;
  // Handed over as they are; the speaker keeps them within its scales.
  Speaker.volumeSounds(static_cast<unsigned>(sound));
  Speaker.volumeMusics(static_cast<unsigned>(music));

  ReadCareerFile();
  ReadKeyFile(kKeys, &KeyRight, &KeyLeft);
  // Without a file of its own a first start plays from the keyboard: Play on the device's A key
  // and Exit on Escape. A file that exists is read as it is, even one that unassigns both.
  if (!ReadKeyFile(kKeys2, &KeyExit, &KeyPlay) && UnreadableAtLoad[kKeys2].empty()) {
    KeyExit = VK_ESCAPE;
    KeyPlay = VK_APP1;
  }
  ReadKeyFile(kKeys3, &KeyDown, &KeyUp);
}

bool SaveCareerFile() {
  const bool saved = WriteSettingsFile(kCareer);
  UserDataWritten();
  return saved;
}

bool SaveSettings() {
  // Every file is tried, whatever became of the ones before it.
  bool saved = true;
  for (int file = 0; file < kFileCount; ++file) saved &= WriteSettingsFile(static_cast<SettingsFile>(file));
  UserDataWritten();
  return saved;
}

std::string SettingsDigits() {
  std::string line;
  for (int file = 0; file < kFileCount; ++file) {
    if (file) line += ' ';
    line += FileText(static_cast<SettingsFile>(file));
  }
  return line;
}

int32_t ParseDigits(const char* text) {
  if (!text) return 0;
  // Unsigned arithmetic wraps a long run of digits the way the handheld's 32-bit sum did,
  // without the undefined behaviour of a signed overflow.
  uint32_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10u + static_cast<uint32_t>(*p - '0');
  }
  return static_cast<int32_t>(value);
}
