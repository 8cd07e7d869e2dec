// The settings files: digits written, text read back, damaged files, and saving that survives a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "game/state.h"
#include "platform/device.h"
#include "shell/input.h"
#include "storage/settings.h"

namespace fs = std::filesystem;

namespace {

// Every value the six files hold, in one comparable record.
struct Values {
  int32_t level;
  int32_t pieces;
  unsigned sound;
  unsigned music;
  int32_t career[6];
  int16_t keys[6];  // Left, Right, Up, Down, Play, Exit
  bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Values& v) {
  os << "{level " << v.level << ", pieces " << v.pieces << ", sound " << v.sound << ", music " << v.music
     << ", career";
  for (int32_t c : v.career) os << ' ' << c;
  os << ", keys";
  for (int16_t k : v.keys) os << ' ' << k;
  return os << '}';
}

const Values kDefaults = {0, 1, 32, 64, {2, 1, 0, 1, 1, 0}, {-10, -10, -10, -10, -10, -10}};
// Unlike every default, so that a value left alone is told from a value reset.
const Values kSentinel = {2, 0, 7, 9, {5, 5, 5, 5, 5, 5}, {1, 2, 3, 4, 5, 6}};

Values Capture() {
  Values v{DifficultyLevel, PiecesOption, Speaker.volumeSounds(), Speaker.volumeMusics(), {}, {}};
  for (int i = 0; i < 6; ++i) v.career[i] = Career[i];
  const int16_t keys[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
  for (int i = 0; i < 6; ++i) v.keys[i] = keys[i];
  return v;
}

void Apply(const Values& v) {
  DifficultyLevel = v.level;
  PiecesOption = v.pieces;
  Speaker.volumeSounds(v.sound);
  Speaker.volumeMusics(v.music);
  for (int i = 0; i < 6; ++i) Career[i] = v.career[i];
  KeyLeft = v.keys[0];
  KeyRight = v.keys[1];
  KeyUp = v.keys[2];
  KeyDown = v.keys[3];
  KeyPlay = v.keys[4];
  KeyExit = v.keys[5];
}

// What a value may be after any load, however damaged the files.
bool IsPlayable(const Values& v) {
  bool ok = v.level >= 0 && v.level <= 2 && (v.pieces == 0 || v.pieces == 1) && v.sound <= 32 && v.music <= 64;
  ok = ok && v.career[0] >= 0 && v.career[0] <= 8 && v.career[1] >= 0 && v.career[1] <= 8;
  ok = ok && v.career[2] >= 0 && v.career[2] <= 89 && v.career[3] >= 1 && v.career[3] <= 8;
  ok = ok && v.career[4] >= 1 && v.career[4] <= 8 && v.career[5] >= 0 && v.career[5] <= 89;
  for (int16_t k : v.keys) ok = ok && (k == -10 || (k >= 0 && k <= 899));
  return ok;
}

struct FileDigits {
  const char* name;
  size_t digits;
};
const FileDigits kFiles[] = {{"record.dat", 5}, {"sound.dat", 5},  {"career.dat", 8},
                             {"keys.dat", 6},   {"keys2.dat", 6},  {"keys3.dat", 6}};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool AllDigits(const std::string& text, size_t count) {
  if (text.size() != count) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/oxtavel-settings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    UseFolder(dir_);
  }

  void TearDown() override {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  static void UseFolder(const fs::path& folder) {
    SetDataDirectory(folder.string());
    ASSERT_TRUE(fs::equivalent(ModuleDirectory(), folder)) << ModuleDirectory();
  }

  void Empty() {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
  }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST(ParseDigits, DecimalValueOrZero) {
  struct Case {
    const char* text;
    int32_t number;
  };
  const Case cases[] = {
      {"", 0},
      {"0", 0},
      {"00002", 2},
      {"27442", 27442},
      {"090090", 90090},
      {"2147483647", INT32_MAX},
      {"090090\n", 0},  // a line end is not a digit
      {"12a45", 0},
      {"-1", 0},
      {" 2", 0},
      {"\xff\x01", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDigits(c.text), c.number) << '"' << c.text << '"';
  EXPECT_EQ(ParseDigits(nullptr), 0);
}

TEST(ParseDigits, LongRunsWrapLikeThirtyTwoBits) {
  // The handheld summed digits in 32 bits; the result must be that wrapped sum, not overflow.
  const char* texts[] = {"99999999999999", "4294967295", "2147483648", "999999999999999999999999"};
  for (const char* text : texts) {
    uint64_t wrapped = 0;
    for (const char* p = text; *p; ++p) wrapped = (wrapped * 10 + static_cast<uint64_t>(*p - '0')) % (1ull << 32);
    EXPECT_EQ(ParseDigits(text), static_cast<int32_t>(static_cast<uint32_t>(wrapped))) << text;
  }
  EXPECT_EQ(ParseDigits("4294967295"), -1);
  EXPECT_EQ(ParseDigits("2147483648"), INT32_MIN);
}

TEST_F(SettingsFiles, FirstStartCreatesEmptyFilesAndExitWritesTheDefaults) {
  Apply(kSentinel);
  LoadSettings();
  EXPECT_EQ(Capture(), kDefaults);
  for (const FileDigits& f : kFiles) {
    EXPECT_TRUE(fs::is_regular_file(dir_ / f.name)) << f.name;
    EXPECT_EQ(fs::file_size(dir_ / f.name), 0u) << f.name;
  }

  SaveSettings();
  const char* expected[] = {"00000", "27442", "32102210", "090090", "090090", "090090"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadText(dir_ / kFiles[i].name), expected[i]) << kFiles[i].name;
  // Nothing but the six files: no temporary file stays behind.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"career.dat", "keys.dat", "keys2.dat", "keys3.dat",
                                                 "record.dat", "sound.dat"}));
}

TEST_F(SettingsFiles, EveryValueSurvivesSaveAndLoad) {
  struct Case {
    Values values;
    const char* digits[6];  // record, sound, career, keys, keys2, keys3
  };
  const Case cases[] = {
      {{0, 0, 0, 0, {0, 0, 0, 1, 1, 0}, {-10, 0, 1, 2, 3, 4}},
       {"00000", "11010", "11102210", "100090", "104103", "102101"}},
      {{1, 0, 17, 33, {3, 4, 56, 2, 7, 12}, {37, 39, 38, 40, 13, 27}},
       {"00001", "14327", "45663822", "139137", "127113", "140138"}},
      {{2, 1, 31, 63, {8, 8, 89, 8, 8, 89}, {899, 255, 123, 0, -10, 898}},
       {"00002", "27341", "99999999", "355999", "998090", "100223"}},
  };
  for (const Case& c : cases) {
    Apply(c.values);
    SaveSettings();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadText(dir_ / kFiles[i].name), c.digits[i]) << kFiles[i].name;
    Apply(kSentinel);
    LoadSettings();
    EXPECT_EQ(Capture(), c.values);
  }
}

TEST_F(SettingsFiles, SaveCareerFileWritesOnlyTheCareer) {
  Apply(kDefaults);
  SaveSettings();
  DifficultyLevel = 2;
  Career[2] = 42;
  SaveCareerFile();
  EXPECT_EQ(ReadText(dir_ / "record.dat"), "00000");
  EXPECT_EQ(ReadText(dir_ / "career.dat"), "32522210");
}

TEST_F(SettingsFiles, ReadsTheTextTheHandheldWould) {
  struct Case {
    const char* file;
    std::string text;
    std::function<void(Values&)> expect;  // turns the defaults into what the text gives
  };
  const Case cases[] = {
      // A line end after the digits makes the text unreadable: both keys unassigned.
      {"keys.dat", "123145\n", [](Values&) {}},
      // After an empty first line the second line is the text.
      {"keys.dat", "\n123145", [](Values& v) { v.keys[1] = 23, v.keys[0] = 45; }},
      {"record.dat", "1\n2", [](Values& v) { v.level = 2; }},
      // Key code 0 is written as 100.
      {"keys2.dat", "100100", [](Values& v) { v.keys[5] = 0, v.keys[4] = 0; }},
      {"keys3.dat", "090140", [](Values& v) { v.keys[2] = 40; }},
      {"record.dat", "00002", [](Values& v) { v.level = 2; }},
      // Music -10 and effects -10 reach the speaker, which keeps them at 0.
      {"sound.dat", "10000", [](Values& v) { v.pieces = 0, v.sound = 0, v.music = 0; }},
      {"sound.dat", "16523", [](Values& v) { v.pieces = 0, v.sound = 13, v.music = 55; }},
      {"sound.dat", "28080", [](Values&) {}},  // 70 and 70: cut to the scales' tops
      {"career.dat", "45663822",
       [](Values& v) {
         const int32_t career[6] = {3, 4, 56, 2, 7, 12};
         std::copy(career, career + 6, v.career);
       }},
      {"career.dat", "00000000", [](Values&) {}},
      // A line is read 13 characters at a time: the second read takes what follows.
      {"record.dat", "00000000000002", [](Values& v) { v.level = 2; }},
      {"keys.dat", std::string(23, '0') + "140141", [](Values& v) { v.keys[1] = 40, v.keys[0] = 41; }},
  };
  for (const Case& c : cases) {
    Empty();
    WriteText(dir_ / c.file, c.text);
    Apply(kSentinel);
    LoadSettings();
    Values expected = kDefaults;
    c.expect(expected);
    EXPECT_EQ(Capture(), expected) << c.file << " \"" << c.text << '"';
  }
}

TEST_F(SettingsFiles, DamagedFilesGiveDefaultsOrPlayableValues) {
  struct Case {
    const char* file;
    std::string text;
    bool defaults;  // false: a long run of digits wraps to some value, which must still be playable
  };
  const Case cases[] = {
      {"record.dat", "abcde", true},
      {"record.dat", "-1", true},
      {"record.dat", "00003", true},           // no such level
      {"record.dat", "4294967295", true},      // wraps to -1
      {"record.dat", "99999999999999", true},  // its second read is "9"
      {"sound.dat", "37442", true},            // no such pieces option
      {"sound.dat", "2147483648", false},      // wraps negative: volumes below their scales
      {"sound.dat", "9999999999999", false},
      {"career.dat", "9999999999999", false},
      {"career.dat", "2147483648", true},
      {"keys.dat", "99999999999999999999999", false},
      {"keys2.dat", "2147483648", true},
      {"keys3.dat", std::string("\x01\xff\x00\x80 9\n", 7), true},
      {"record.dat", std::string("12\0" "1", 4), true},  // "12": no such level
      {"career.dat", std::string(4000, '\xAA'), true},
  };
  for (const Case& c : cases) {
    Empty();
    WriteText(dir_ / c.file, c.text);
    Apply(kSentinel);
    LoadSettings();
    const Values v = Capture();
    EXPECT_TRUE(IsPlayable(v)) << c.file << ": " << v;
    if (c.defaults) {
      EXPECT_EQ(v, kDefaults) << c.file;
    }
    // What was read is written back as a valid file.
    SaveSettings();
    for (const FileDigits& f : kFiles) EXPECT_TRUE(AllDigits(ReadText(dir_ / f.name), f.digits)) << f.name;
  }
}

TEST_F(SettingsFiles, AFolderInPlaceOfAFileIsSkipped) {
  for (const FileDigits& blocked : kFiles) {
    Empty();
    fs::create_directory(dir_ / blocked.name);
    Apply(kSentinel);
    LoadSettings();
    Values expected = kDefaults;
    const std::string name = blocked.name;
    // An unreadable file leaves its values alone; the sound file stands for its defaults then.
    if (name == "record.dat") expected.level = kSentinel.level;
    if (name == "career.dat") std::copy(std::begin(kSentinel.career), std::end(kSentinel.career), expected.career);
    if (name == "keys.dat") expected.keys[0] = kSentinel.keys[0], expected.keys[1] = kSentinel.keys[1];
    if (name == "keys2.dat") expected.keys[4] = kSentinel.keys[4], expected.keys[5] = kSentinel.keys[5];
    if (name == "keys3.dat") expected.keys[2] = kSentinel.keys[2], expected.keys[3] = kSentinel.keys[3];
    EXPECT_EQ(Capture(), expected) << name;

    SaveSettings();
    for (const FileDigits& f : kFiles) {
      if (f.name == name) {
        EXPECT_TRUE(fs::is_directory(dir_ / f.name)) << name;
      } else {
        EXPECT_TRUE(AllDigits(ReadText(dir_ / f.name), f.digits)) << f.name << " beside " << name;
      }
    }
    EXPECT_EQ(Listing().size(), 6u) << "a temporary file stayed beside " << name;
  }
}

TEST_F(SettingsFiles, AReadOnlyFolderIsReadAndLeftAlone) {
  const Values saved = {1, 0, 20, 40, {3, 4, 56, 2, 7, 12}, {37, 39, 38, 40, 13, 27}};
  Apply(saved);
  SaveSettings();
  fs::remove(dir_ / "keys3.dat");
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);

  // The superuser writes anywhere: the check runs in a child that gives that up.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    Apply(kSentinel);
    LoadSettings();
    Values expected = saved;
    expected.keys[2] = kSentinel.keys[2], expected.keys[3] = kSentinel.keys[3];  // keys3.dat is missing
    bool ok = Capture() == expected;
    if (!ok) fprintf(stderr, "read-only folder: values differ\n");
    Apply(kDefaults);
    SaveSettings();
    ok = ok && !fs::exists(dir_ / "keys3.dat") && ReadText(dir_ / "record.dat") == "00001" &&
         ReadText(dir_ / "keys.dat") == "139137";
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give up the superuser's rights here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Listing().size(), 5u);
}

TEST_F(SettingsFiles, APathWithNonAsciiCharactersIsUsedWhole) {
  // Longer than the handheld's 140 characters and with characters beyond ASCII.
  fs::path deep = dir_ / "données-ñ-日本語";
  for (int i = 0; i < 4; ++i) deep /= "un-dossier-assez-long-pour-dépasser-la-limite";
  fs::create_directories(deep);
  ASSERT_GT(deep.string().size(), 200u);
  UseFolder(deep);

  const Values v = {2, 0, 12, 34, {3, 4, 56, 2, 7, 12}, {37, 39, 38, 40, 13, 27}};
  Apply(v);
  SaveSettings();
  EXPECT_EQ(ReadText(deep / "record.dat"), "00002");
  EXPECT_EQ(ReadText(deep / "keys3.dat"), "140138");
  Apply(kSentinel);
  LoadSettings();
  EXPECT_EQ(Capture(), v);
  // Nothing landed anywhere else, such as at a path cut short.
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, 6u);
}

TEST_F(SettingsFiles, KilledWhileSavingNeverLeavesAHalfWrittenFile) {
  Apply(kDefaults);
  SaveSettings();
  std::mt19937 rng(20240607);
  for (int round = 0; round < 100; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      for (uint32_t i = 0;; ++i) {
        const int32_t n = static_cast<int32_t>(i % 90);
        const int16_t key = static_cast<int16_t>(i % 900);
        Apply(Values{n % 3, n % 2, static_cast<unsigned>(n % 33), static_cast<unsigned>(n % 65),
                     {n % 9, n % 9, n, 1 + n % 8, 1 + n % 8, n},
                     {key, key, key, key, key, key}});
        SaveSettings();
        if (i == 0 && write(ready[1], "x", 1) != 1) _exit(1);
      }
    }
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    usleep(rng() % 2000);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (const FileDigits& f : kFiles) {
      const std::string text = ReadText(dir_ / f.name);
      ASSERT_TRUE(AllDigits(text, f.digits)) << f.name << " holds \"" << text << "\" after kill " << round;
    }
  }
  Apply(kSentinel);
  LoadSettings();
  EXPECT_TRUE(IsPlayable(Capture())) << Capture();
}

}  // namespace
