// The six settings files: difficulty, pieces and volumes, career counters, custom keys.
#include "storage/settings.h"

#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "game/state.h"
#include "platform/device.h"
#include "shell/input.h"

// Career counters c1-c6 (index 0-5), read, kept and written back.
int32_t Career[6] = {2, 1, 0, 1, 1, 0};

// Longest line read from a key file, and from the other files.
static constexpr int kKeyLineSize = 24;
static constexpr int kLineSize = 14;

static std::string SettingsPath(const char* name) { return ModuleDirectory() + "/" + name; }

// Reads one file's number. Opening for append creates a missing file empty, so the first start
// leaves six empty files behind. Two line reads into the same buffer: the text used is the
// second line when there is one, else the first. False when nothing could be read at all.
static bool ReadSettingsFile(const char* name, int lineSize, int32_t* number) {
  const std::string path = SettingsPath(name);
  FILE* file = std::fopen(path.c_str(), "a+");
  // A file the player made read-only still holds their settings.
  if (!file) file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  char text[kKeyLineSize + 1] = {};
  bool readable = true;
  for (int i = 0; i < 2 && readable; ++i) {
    // At the end of the file fgets leaves the buffer as it was; an error (a folder opened as
    // a file, a failing disk) leaves it undefined, so nothing read counts.
    if (!std::fgets(text, lineSize, file) && std::ferror(file)) readable = false;
  }
  std::fclose(file);
  if (!readable) return false;
  *number = ParseDigits(text);
  return true;
}

// Writes the last `digits` digits of the number, most significant first, no line end. They go
// to a temporary file beside the real one that is then renamed over it, so the old settings
// survive the program dying, or the disk filling up, halfway through.
static void WriteSettingsFile(const char* name, int64_t number, int digits) {
  int64_t modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  int64_t rest = (number % modulus + modulus) % modulus;
  char text[kLineSize] = {};
  for (int k = digits - 1; k >= 0; --k) {
    text[k] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  const std::string path = SettingsPath(name);
  const std::string temp = path + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "w");
  if (!file) return;
  bool written = std::fputs(text, file) >= 0;
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) std::remove(temp.c_str());
}

// A key code as the handheld kept it: 16 bits, and -10 (unassigned) for anything negative.
static int16_t DecodeKey(int32_t value) {
  const int16_t key = static_cast<int16_t>(value);
  return key < 0 ? static_cast<int16_t>(-10) : key;
}

static void ReadKeyFile(const char* name, int16_t* high, int16_t* low) {
  int32_t number = 0;
  if (!ReadSettingsFile(name, kKeyLineSize, &number)) return;
  *low = DecodeKey(number % 1000 - 100);
  *high = DecodeKey(number / 1000 % 1000 - 100);
}

static void WriteKeyFile(const char* name, int16_t high, int16_t low) {
  WriteSettingsFile(name, (int64_t{high} + 100) * 1000 + (int64_t{low} + 100), 6);
}

static void ReadCareerFile() {
  int32_t number = 0;
  if (!ReadSettingsFile("career.dat", kLineSize, &number)) return;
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

void LoadSettings() {
  int32_t number = 0;
  // A level the menus cannot show (a damaged file) is the default level instead.
  if (ReadSettingsFile("record.dat", kLineSize, &number))
    DifficultyLevel = number >= 0 && number <= 2 ? number : 0;

  // An unreadable or empty sound file stands for 9 pieces, music 64 and effects 32.
  number = 0;
  ReadSettingsFile("sound.dat", kLineSize, &number);
  if (number == 0) number = 27442;
  const int32_t sound = number % 100 - 10;
  const int32_t music = number / 100 % 100 - 10;
  const int32_t pieces = number / 10000 % 10 - 1;
  PiecesOption = pieces == 0 || pieces == 1 ? pieces : 1;
  // Handed over as they are; the speaker keeps them within its scales.
  Speaker.volumeSounds(static_cast<unsigned>(sound));
  Speaker.volumeMusics(static_cast<unsigned>(music));

  ReadCareerFile();
  ReadKeyFile("keys.dat", &KeyRight, &KeyLeft);
  ReadKeyFile("keys2.dat", &KeyExit, &KeyPlay);
  ReadKeyFile("keys3.dat", &KeyDown, &KeyUp);
}

void SaveCareerFile() {
  const int32_t* c = Career;
  WriteSettingsFile("career.dat",
                    int64_t{c[0]} * 10000000 + int64_t{c[1]} * 1000000 + int64_t{c[2]} * 10000 +
                        int64_t{c[3]} * 1000 + int64_t{c[4]} * 100 + c[5] + 11101110,
                    8);
}

void SaveSettings() {
  WriteSettingsFile("record.dat", DifficultyLevel, 5);
  WriteSettingsFile("sound.dat",
                    int64_t{PiecesOption} * 10000 + int64_t{Speaker.volumeMusics()} * 100 +
                        Speaker.volumeSounds() + 11010,
                    5);
  SaveCareerFile();
  WriteKeyFile("keys.dat", KeyRight, KeyLeft);
  WriteKeyFile("keys2.dat", KeyExit, KeyPlay);
  WriteKeyFile("keys3.dat", KeyDown, KeyUp);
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
