// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The six settings files: difficulty, pieces and volumes, career counters, custom keys.
#include "storage/settings.h"

#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "game/state.h"
#include "device/device.h"
#include "host/files.h"
#include "settings_files.h"
#include "storage/custom_keys.h"

namespace {

// The career counters' start values; a counter read below its lowest value is its start value.
constexpr int32_t kCareerStart[6] = {2, 1, 0, 1, 1, 0};
constexpr int32_t kCareerLowest[6] = {0, 0, 0, 1, 1, 0};

}  // namespace

// Career counters c1-c6 (index 0-5), read, kept and written back.
int32_t Career[6] = {kCareerStart[0], kCareerStart[1], kCareerStart[2],
                     kCareerStart[3], kCareerStart[4], kCareerStart[5]};

namespace {

constexpr int kFileCount = kSettingsFileCount;

// Each file that the last load found there and leaves alone for the run, by its path (empty:
// none): one that could not be read, or one reached through another name that is not ours.
std::string UnreadableAtLoad[kFileCount];
// Why each file left alone is not written, for the save's line.
std::string LeftAloneReason[kFileCount];
// Each file whose failed save has been named on stderr since the last load: once a run is enough.
bool SaveFailureSaid[kFileCount];

// Set once the data folder has been rid of what killed saves left there, at the run's first save.
bool FolderTidied = false;

// The player's own level and pieces while a game taken up from game.dat plays at its own.
bool ChoicesHeld = false;
int32_t HeldLevel = 0;
int32_t HeldPieces = 1;

std::string SettingsPath(const std::string& dir, SettingsFile file) { return dir + "/" + kSettingsFiles[file].name; }

constexpr int32_t PowerOfTen(int32_t exponent) {
  int32_t p = 1;
  for (int32_t i = 0; i < exponent; ++i) p *= 10;
  return p;
}

// The groups of a file's number as read, most significant first.
void Unpack(SettingsFile file, int32_t number, int32_t* values) {
  const SettingsFileFormat& format = kSettingsFiles[file];
  for (int i = 0; i < format.groupCount; ++i) {
    const SettingsGroup& g = format.groups[i];
    const int32_t shifted = number / g.scale;
    values[i] = (g.width == 0 ? shifted : shifted % PowerOfTen(g.width)) - g.offset;
  }
}

// A file's number for its groups' values, most significant first.
constexpr int64_t Pack(SettingsFile file, const int64_t* values) {
  const SettingsFileFormat& format = kSettingsFiles[file];
  int64_t number = 0;
  for (int i = 0; i < format.groupCount; ++i) number += (values[i] + format.groups[i].offset) * format.groups[i].scale;
  return number;
}

// An unreadable or empty sound file stands for 9 pieces, music 64 and effects 32.
constexpr int64_t kSoundDefaults[3] = {1, 64, 32};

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

// Whether a file's text is one of ours for that file: nothing, or a line of digits no longer than
// a line read takes, with or without its line end.
bool IsOwnSettingsText(SettingsFile file, const std::string& text) {
  const std::string line = !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
  if (line.size() > kSettingsFiles[file].lineSize || (line.empty() && !text.empty())) return false;
  for (char c : line)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reads one file's number. False when there was no number to read: no file (or no folder to keep
// files in), or one that cannot be read, which is then said on stderr and never written over. A
// file reached through a link or by other names that holds anything but this file's digits is
// someone else's: said, not read, and never written.
bool ReadSettingsFile(SettingsFile file, int32_t* number) {
  UnreadableAtLoad[file].clear();
  LeftAloneReason[file].clear();
  SaveFailureSaid[file] = false;
  const std::string dir = ModuleDirectory();
  if (dir.empty()) return false;
  const std::string path = SettingsPath(dir, file);
  const size_t lineSize = kSettingsFiles[file].lineSize;
  std::string data, why;
  switch (ReadSmallFile(path, 2 * lineSize, &data, &why)) {
    case FileFound::Missing:
      return false;
    case FileFound::Unusable:
      std::fprintf(stderr, "oxtavel: %s not read (%s); it will not be written over\n", path.c_str(), why.c_str());
      UnreadableAtLoad[file] = path;
      LeftAloneReason[file] = "it could not be read at start-up";
      return false;
    case FileFound::Read:
      break;
  }
  const OtherNames names = FindOtherNames(path);
  if (names != OtherNames::None && !IsOwnSettingsText(file, data)) {
    std::fprintf(stderr, "oxtavel: %s is %s that is not a settings file: left as it is; it will not be written\n",
                 path.c_str(), DescribeOtherNames(names));
    UnreadableAtLoad[file] = path;
    LeftAloneReason[file] = "it leads to a file that is not a settings file";
    return false;
  }
  // The text ends at a zero byte, as a C string read from the file did.
  *number = ParseDigits(TextOfTwoLineReads(data, lineSize).c_str());
  return true;
}

// The values now in memory that a file holds, most significant first.
void FileValues(SettingsFile file, int64_t* v) {
  switch (file) {
    case kRecordFile: v[0] = ChoicesHeld ? HeldLevel : DifficultyLevel; break;
    case kSoundFile:
      v[0] = ChoicesHeld ? HeldPieces : PiecesOption;
      v[1] = Speaker.volumeMusics();
      v[2] = Speaker.volumeSounds();
      break;
    case kCareerFile:
      for (int i = 0; i < 6; ++i) v[i] = Career[i];
      break;
    case kKeysFile: v[0] = KeyRight, v[1] = KeyLeft; break;
    case kKeys2File: v[0] = KeyExit, v[1] = KeyPlay; break;
    case kKeys3File: v[0] = KeyDown, v[1] = KeyUp; break;
    default: break;
  }
}

// What a file holds for the values now in memory: the last `digits` digits of its number, most
// significant first, no line end.
std::string FileText(SettingsFile file) {
  int64_t values[6] = {};
  FileValues(file, values);
  const int64_t number = Pack(file, values);
  const int digits = static_cast<int>(kSettingsFiles[file].digits);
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

// Writes the file from the values now in memory. A file that is not written is named on stderr
// with the reason, once a run. A file that could not be read at start-up still holds the player's
// settings and is left alone, and so is a file reached through another name that is not ours.
bool WriteSettingsFile(SettingsFile file) {
  const std::string dir = ModuleDirectory();
  // No folder to keep settings in: start-up has said so already.
  if (dir.empty()) return false;
  const std::string text = FileText(file);
  const std::string path = SettingsPath(dir, file);
  const auto ours = [file](const std::string& now) { return IsOwnSettingsText(file, now); };
  std::string why;
  if (UnreadableAtLoad[file] == path) {
    why = LeftAloneReason[file];
  } else if (MakeFolders(dir, &why)) {
    TidyDataFolderOnce(dir);
    if (ReplaceFileContents(path, text, &why, ours)) return true;
  }
  if (!SaveFailureSaid[file]) std::fprintf(stderr, "oxtavel: %s not saved: %s\n", path.c_str(), why.c_str());
  SaveFailureSaid[file] = true;
  return false;
}

// A key code as the handheld kept it: 16 bits, and unassigned for anything negative.
int16_t DecodeKey(int32_t value) {
  const int16_t key = static_cast<int16_t>(value);
  return key < 0 ? kUnassignedKey : key;
}

bool ReadKeyFile(SettingsFile file, int16_t* high, int16_t* low) {
  int32_t number = 0;
  if (!ReadSettingsFile(file, &number)) return false;
  int32_t v[2];
  Unpack(file, number, v);
  *low = DecodeKey(v[1]);
  *high = DecodeKey(v[0]);
  return true;
}


void ReadCareerFile() {
  int32_t number = 0;
  if (!ReadSettingsFile(kCareerFile, &number)) return;
  int32_t v[6];
  Unpack(kCareerFile, number, v);
  for (int i = 0; i < 6; ++i) Career[i] = v[i] < kCareerLowest[i] ? kCareerStart[i] : v[i];
}

}  // namespace

void LoadSettings() {
  // The values read now are the player's own, and a run begins.
  ChoicesHeld = false;
  FolderTidied = false;
  int32_t number = 0;
  // A level the menus cannot show (a damaged file) is the default level instead.
  if (ReadSettingsFile(kRecordFile, &number)) {
    int32_t level;
    Unpack(kRecordFile, number, &level);
    DifficultyLevel = level >= 0 && level <= 2 ? level : 0;
  }

  number = 0;
  ReadSettingsFile(kSoundFile, &number);
  if (number == 0) number = static_cast<int32_t>(Pack(kSoundFile, kSoundDefaults));
  int32_t v[3];
  Unpack(kSoundFile, number, v);
  const int32_t pieces = v[0];
  const int32_t music = v[1];
  const int32_t sound = v[2];
  PiecesOption = pieces == 0 || pieces == 1 ? pieces : 1;
  // Handed over as they are; the speaker keeps them within its scales.
  Speaker.volumeSounds(static_cast<unsigned>(sound));
  Speaker.volumeMusics(static_cast<unsigned>(music));

  ReadCareerFile();
  ReadKeyFile(kKeysFile, &KeyRight, &KeyLeft);
  // Without a file of its own a first start plays from the keyboard: Play on the device's A key
  // and Exit on Escape. A file that exists is read as it is, even one that unassigns both.
  if (!ReadKeyFile(kKeys2File, &KeyExit, &KeyPlay) && UnreadableAtLoad[kKeys2File].empty()) {
    KeyExit = VK_ESCAPE;
    KeyPlay = VK_APP1;
  }
  ReadKeyFile(kKeys3File, &KeyDown, &KeyUp);
}

bool SaveCareerFile() {
  const bool saved = WriteSettingsFile(kCareerFile);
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

void TidyDataFolderOnce(const std::string& dir) {
  if (FolderTidied) return;
  FolderTidied = true;
  RemoveStaleTemporaries(dir);
}

void HoldPlayerChoices() {
  if (ChoicesHeld) return;
  ChoicesHeld = true;
  HeldLevel = DifficultyLevel;
  HeldPieces = PiecesOption;
}

void RestorePlayerChoices() {
  if (!ChoicesHeld) return;
  ChoicesHeld = false;
  DifficultyLevel = HeldLevel;
  PiecesOption = HeldPieces;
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
