// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The settings files: digits written, text read back, damaged files, files that are not the
// player's to replace, and saving that survives a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "device/device.h"
#include "screens/binding.h"
#include "screens/screen_mode.h"
#include "shell/input.h"
#include "storage/custom_keys.h"
#include "storage/settings.h"

namespace fs = std::filesystem;

namespace {

// Every value the six files hold, in one comparable record.
struct Values {
  // Valid levels are 0 to 2; record.dat holds the level as five digits, so 2 is "00002".
  int32_t level;
  int32_t pieces;
  // Effects run 0 to 32 and music 0 to 64. sound.dat packs them in another order than this record:
  // pieces + 1, then music + 10, then effects + 10. Pieces 1, effects 32 and music 64 become 2, 74
  // and 42, written "27442".
  unsigned sound;
  unsigned music;
  // Entries 2 and 5 run up to 89 and take two digits, as value + 10; the other four take one
  // digit, as value + 1. {3, 4, 56, 2, 7, 12} is written 4 5 66 3 8 22.
  int32_t career[6];
  // A key takes three digits, as code + 100, and a key file holds its pair with the later entry
  // first: keys.dat is [1] then [0], keys3.dat [3] then [2], keys2.dat [5] then [4]. Left 37 with
  // Right 39 gives "139137".
  int16_t keys[6];  // Left, Right, Up, Down, Play, Exit
  bool operator==(const Values&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it must stay in the namespace of
// Values; without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Values& v) {
  os << "{level " << v.level << ", pieces " << v.pieces << ", sound " << v.sound << ", music " << v.music
     << ", career";
  for (int32_t c : v.career) os << ' ' << c;
  os << ", keys";
  for (int16_t k : v.keys) os << ' ' << k;
  return os << '}';
}

// What six existing but empty files load as. A key of -10 means unassigned and is written as 090.
const Values kDefaults = {0, 1, 32, 64, {2, 1, 0, 1, 1, 0}, {-10, -10, -10, -10, -10, -10}};
// What a start without any settings file plays with: Play on the device's A key, Exit on Escape.
const Values kFirstStart = {0, 1, 32, 64, {2, 1, 0, 1, 1, 0}, {-10, -10, -10, -10, VK_APP1, VK_ESCAPE}};
// Unlike every default, so that a value left alone is told from a value reset.
const Values kSentinel = {2, 0, 7, 9, {5, 5, 5, 5, 5, 5}, {1, 2, 3, 4, 5, 6}};

// Reads the live globals into a record. The volumes come back from Speaker, so they show what it
// kept, which for an out-of-range load differs from what the file said.
Values Capture() {
  Values v{DifficultyLevel, PiecesOption, Speaker.volumeSounds(), Speaker.volumeMusics(), {}, {}};
  for (int i = 0; i < 6; ++i) v.career[i] = Career[i];
  const int16_t keys[6] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyPlay, KeyExit};
  for (int i = 0; i < 6; ++i) v.keys[i] = keys[i];
  return v;
}

// The reverse of Capture, with the same key order. The two must change together, or a round trip
// would compare one key with another.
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
  // These are the ranges the digits can carry back unchanged: a one-digit entry stops at 8 because
  // 8 + 1 = 9, a two-digit one at 89 because 89 + 10 = 99.
  bool ok = v.level >= 0 && v.level <= 2 && (v.pieces == 0 || v.pieces == 1) && v.sound <= 32 && v.music <= 64;
  ok = ok && v.career[0] >= 0 && v.career[0] <= 8 && v.career[1] >= 0 && v.career[1] <= 8;
  ok = ok && v.career[2] >= 0 && v.career[2] <= 89 && v.career[3] >= 1 && v.career[3] <= 8;
  ok = ok && v.career[4] >= 1 && v.career[4] <= 8 && v.career[5] >= 0 && v.career[5] <= 89;
  // The top is 899 because 899 + 100 = 999 is the last three-digit number.
  for (int16_t k : v.keys) ok = ok && (k == -10 || (k >= 0 && k <= 899));
  return ok;
}

// The exact length a valid file has; there is no line end after the digits.
struct FileDigits {
  const char* name;
  size_t digits;
};
// Tests pair this table by index with their arrays of expected digits, so a change of order here
// must be made in those arrays too.
const FileDigits kFiles[] = {{"record.dat", 5}, {"sound.dat", 5},  {"career.dat", 8},
                             {"keys.dat", 6},   {"keys2.dat", 6},  {"keys3.dat", 6}};

// A file that is missing or cannot be opened reads as "", the same as an empty one; tests that
// care which it is ask the file system as well.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of this statement, so a load that
  // follows sees the whole text.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The length must match exactly, so a truncated file, a doubled one or one with a trailing line
// end fails as surely as a stray letter.
bool AllDigits(const std::string& text, size_t count) {
  if (text.size() != count) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// Gives a test its own data folder. The settings themselves are globals that the fixture does not
// reset, which is why the tests call Apply before they load or save.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char name[] = "/tmp/oxtavel-settings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    UseFolder(dir_);
  }

  void TearDown() override {
    // The permission changes and the removal report into ec instead of throwing, so a failed
    // clean-up does not turn into a test failure.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // Removing entries needs write permission on the folder that holds them, so this comes before
    // remove_all.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Compares by identity, not by text, so two spellings of one folder agree. The folder must exist
  // already, as equivalent cannot match a path that is not there.
  static void UseFolder(const fs::path& folder) {
    SetDataDirectory(folder.string());
    ASSERT_TRUE(fs::equivalent(ModuleDirectory(), folder)) << ModuleDirectory();
  }

  void Empty() {
    // For a link, remove_all takes away the link and leaves its target, which matters for the
    // cases that link to /tmp and /dev/zero.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
  }

  // Six empty files, as the handheld's first start left them, except the named one with `text`.
  void OnlyFileHolding(const std::string& name, const std::string& text) {
    Empty();
    // Empty is not the same as missing: without keys2.dat a load gives the kFirstStart keys, with
    // an empty one both keys are unassigned. Writing all six keeps kDefaults as the base to
    // compare with.
    for (const FileDigits& f : kFiles) WriteText(dir_ / f.name, f.name == name ? text : "");
  }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order; sorting lets a test compare with a fixed list.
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
  // A null text counts as no digits.
  EXPECT_EQ(ParseDigits(nullptr), 0);
}

TEST(ParseDigits, LongRunsWrapLikeThirtyTwoBits) {
  // The handheld summed digits in 32 bits; the result must be that wrapped sum, not overflow.
  const char* texts[] = {"99999999999999", "4294967295", "2147483648", "999999999999999999999999"};
  for (const char* text : texts) {
    uint64_t wrapped = 0;
    // The remainder is taken at each digit, so the sum stays under 10 * 2^32 and cannot overflow
    // 64 bits, however long the run.
    for (const char* p = text; *p; ++p) wrapped = (wrapped * 10 + static_cast<uint64_t>(*p - '0')) % (1ull << 32);
    // Going through uint32_t keeps the low 32 bits and then reads them as signed: 4294967295 is
    // 2^32 - 1 and becomes -1, 2147483648 is 2^31 and becomes INT32_MIN.
    EXPECT_EQ(ParseDigits(text), static_cast<int32_t>(static_cast<uint32_t>(wrapped))) << text;
  }
  EXPECT_EQ(ParseDigits("4294967295"), -1);
  EXPECT_EQ(ParseDigits("2147483648"), INT32_MIN);
}

TEST_F(SettingsFiles, FirstStartWritesNothingAndExitWritesTheDefaults) {
  Apply(kDefaults);
  LoadSettings();
  EXPECT_EQ(Capture(), kFirstStart);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Listing().empty()) << "start-up wrote " << Listing().front();

  EXPECT_TRUE(SaveSettings());
  // In kFiles order. The fifth shows the first-start keys: Exit 27 as 127, then Play 193 as 293.
  // The other key files hold two unassigned keys, 090 and 090.
  const char* expected[] = {"00000", "27442", "32102210", "090090", "127293", "090090"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadText(dir_ / kFiles[i].name), expected[i]) << kFiles[i].name;
  // Nothing but the six files: no temporary file stays behind.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"career.dat", "keys.dat", "keys2.dat", "keys3.dat",
                                                 "record.dat", "sound.dat"}));

  // A key file that exists is read as it is, even one that unassigns both keys.
  WriteText(dir_ / "keys2.dat", "090090");
  // The save above left keys2.dat with real keys, so this load must take Play and Exit from 090 to
  // -10 and must not fall back on the first-start keys.
  LoadSettings();
  EXPECT_EQ(Capture(), kDefaults);
}

TEST_F(SettingsFiles, AMissingDataFolderIsMadeWithItsParentsAtTheFirstSave) {
  const fs::path deep = dir_ / "not" / "there" / "yet";
  // Set directly, as the check in UseFolder needs a folder that exists.
  SetDataDirectory(deep.string());
  Apply(kDefaults);
  LoadSettings();
  // Loading must not create even the topmost missing parent.
  EXPECT_FALSE(fs::exists(dir_ / "not")) << "made at start-up";
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(ReadText(deep / "keys2.dat"), "127293");
  UseFolder(dir_);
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
    // Overwrites the globals between save and load; otherwise a load that did nothing would still
    // pass.
    Apply(kSentinel);
    LoadSettings();
    EXPECT_EQ(Capture(), c.values);
  }
}

TEST_F(SettingsFiles, SaveCareerFileWritesOnlyTheCareer) {
  Apply(kDefaults);
  SaveSettings();
  // Changed in memory but not to be saved: record.dat must still hold the 0 from the full save,
  // while Career[2] = 42 appears as 52 in the third and fourth digits.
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
      // A line is read 14 characters at a time (24 in a key file): the second read takes what
      // follows.
      {"record.dat", "00000000000001" "2", [](Values& v) { v.level = 2; }},
      {"keys.dat", std::string(24, '0') + "140141", [](Values& v) { v.keys[1] = 40, v.keys[0] = 41; }},
      {"keys.dat", std::string(23, '0') + "1" + "40141", [](Values& v) { v.keys[0] = 41; }},
  };
  for (const Case& c : cases) {
    OnlyFileHolding(c.file, c.text);
    Apply(kSentinel);
    LoadSettings();
    // Starts from the defaults because the other five files are empty; the case then changes only
    // what its own text sets. In the last case 40141 splits into 040 and 141: Right would be -60,
    // which is no valid key and stays at -10, and Left is 41.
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
    OnlyFileHolding(c.file, c.text);
    Apply(kSentinel);
    LoadSettings();
    const Values v = Capture();
    // Checked for every case, also those whose wrapped value is not spelled out in the table.
    EXPECT_TRUE(IsPlayable(v)) << c.file << ": " << v;
    if (c.defaults) {
      EXPECT_EQ(v, kDefaults) << c.file;
    }
    // What was read is written back as a valid file.
    SaveSettings();
    // Covers all six files, since a value out of range in memory would show here as a wrong length
    // or a stray sign.
    for (const FileDigits& f : kFiles) EXPECT_TRUE(AllDigits(ReadText(dir_ / f.name), f.digits)) << f.name;
  }
}

TEST_F(SettingsFiles, OnlyRegularFilesAreReadAndOthersAreLeftAlone) {
  struct Case {
    const char* what;
    // Puts the object at the path it is given; nothing may exist there when it is called.
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to a folder", [](const fs::path& p) { fs::create_directory_symlink("/tmp", p); }},
      {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    for (const FileDigits& blocked : kFiles) {
      const std::string name = blocked.name;
      OnlyFileHolding(name, "");
      // OnlyFileHolding has just made a regular file of this name, which would be in the way of
      // the object.
      fs::remove(dir_ / name);
      c.make(dir_ / name);
      // A FIFO must not hold start-up up: the load runs where a timer can end it.
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // If the load or save blocks, SIGALRM ends the child after 30 seconds, and the parent sees
        // a death by signal instead of waiting for good.
        alarm(30);
        // A failed EXPECT in the child would not reach the parent's test result, so the child
        // captures its own output and reports by exit code alone.
        testing::internal::CaptureStderr();
        Apply(kSentinel);
        LoadSettings();
        const std::string said = testing::internal::GetCapturedStderr();
        Values expected = kDefaults;
        // That file's values are left as they were; the sound file stands for its defaults then.
        if (name == "record.dat") expected.level = kSentinel.level;
        if (name == "career.dat") std::copy(std::begin(kSentinel.career), std::end(kSentinel.career), expected.career);
        // A key file covers two entries, so both keep their sentinel values, 1 and 2 here, while
        // the other files, being empty, give defaults.
        if (name == "keys.dat") expected.keys[0] = kSentinel.keys[0], expected.keys[1] = kSentinel.keys[1];
        if (name == "keys2.dat") expected.keys[4] = kSentinel.keys[4], expected.keys[5] = kSentinel.keys[5];
        if (name == "keys3.dat") expected.keys[2] = kSentinel.keys[2], expected.keys[3] = kSentinel.keys[3];
        if (!(Capture() == expected)) _exit(3);
        // One line end and the file's name: the load must report the blocked file once and say
        // nothing of the five ordinary ones.
        if (std::count(said.begin(), said.end(), '\n') != 1 || said.find(name) == std::string::npos) _exit(4);
        testing::internal::CaptureStderr();
        const bool saved = SaveSettings();
        const std::string report = testing::internal::GetCapturedStderr();
        // The save must return false and name the file, though the other five are still written,
        // as the parent checks below.
        if (saved || report.find(name + " not saved") == std::string::npos) _exit(5);
        // _exit leaves without running exit handlers or the fixture's TearDown, which would delete
        // the folder the parent is about to inspect.
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status)) << c.what << " as " << name << ": killed (hung?)";
      EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << " as " << name
                                        << ": 3 wrong values, 4 not one line, 5 no report of the save";
      // symlink_status looks at the entry itself; following a link would hide whether the link had
      // been replaced.
      const fs::file_status st = fs::symlink_status(dir_ / name);
      EXPECT_NE(st.type(), fs::file_type::regular) << c.what << " as " << name << " was replaced";
      for (const FileDigits& f : kFiles)
        if (f.name != name) {
          EXPECT_TRUE(AllDigits(ReadText(dir_ / f.name), f.digits)) << f.name << " beside " << name;
        }
      // Five settings files and the blocking object.
      EXPECT_EQ(Listing().size(), 6u) << "a temporary file stayed beside " << name;
    }
  }
}

// Files and folders the player may not write (read-only, someone else's, a read-only folder) are
// met by the real game run as an ordinary user in tests/e2e/settings_files.sh, where the
// permissions hold; links and things that are not regular files are met here.

TEST_F(SettingsFiles, LinksAreWrittenThroughAndNeverPlantedOn) {
  // Each case lays something in or beside the data folder, saves, and checks what became of it.
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir, const fs::path& outside)> lay;
    std::function<bool(const fs::path& dir, const fs::path& outside)> check;
    // Also decides the expected error output: none when true, a "record.dat not saved" message
    // when false.
    bool saved;  // all six files saved
  };
  const Case cases[] = {
      {"record.dat is a link to a file elsewhere",
       [](const fs::path& d, const fs::path& o) {
         WriteText(o / "mine.dat", "00001");
         fs::create_symlink(o / "mine.dat", d / "record.dat");
       },
       [](const fs::path& d, const fs::path& o) {
         // The count of 1 shows that no temporary was left in the folder the link leads to.
         return fs::is_symlink(d / "record.dat") && ReadText(o / "mine.dat") == "00002" &&
                std::distance(fs::directory_iterator(o), fs::directory_iterator()) == 1;
       },
       true},
      {"record.dat is a relative link through another link",
       [](const fs::path& d, const fs::path& o) {
         WriteText(o / "mine.dat", "00001");
         fs::create_symlink(o / "mine.dat", o / "hop");
         fs::create_symlink(fs::relative(o / "hop", d), d / "record.dat");
       },
       [](const fs::path& d, const fs::path& o) {
         return fs::is_symlink(d / "record.dat") && fs::is_symlink(o / "hop") && ReadText(o / "mine.dat") == "00002";
       },
       true},
      {"a planted record.dat.tmp link",
       [](const fs::path& d, const fs::path& o) {
         WriteText(o / "victim", "keep");
         fs::create_symlink(o / "victim", d / "record.dat.tmp");
       },
       [](const fs::path& d, const fs::path& o) {
         // The save must not go through a link at this guessable name: the victim keeps its text,
         // the link stays, and record.dat ends up a regular file.
         return ReadText(o / "victim") == "keep" && fs::is_symlink(d / "record.dat.tmp") &&
                !fs::is_symlink(d / "record.dat") && ReadText(d / "record.dat") == "00002";
       },
       true},
      {"a leftover read-only record.dat.tmp",
       [](const fs::path& d, const fs::path&) {
         WriteText(d / "record.dat.tmp", "00001");
         fs::permissions(d / "record.dat.tmp", fs::perms::owner_read);
       },
       [](const fs::path& d, const fs::path&) { return ReadText(d / "record.dat") == "00002"; },
       true},
      {"record.dat is a link to a file of the player's",
       [](const fs::path& d, const fs::path& o) {
         WriteText(o / "notes", "my precious notes");
         fs::create_symlink(o / "notes", d / "record.dat");
       },
       [](const fs::path& d, const fs::path& o) {
         // The text is not that of a settings file, so the save refuses it and leaves both the
         // link and the notes.
         return fs::is_symlink(d / "record.dat") && ReadText(o / "notes") == "my precious notes";
       },
       false},
      {"record.dat is another name of a file of the player's",
       [](const fs::path& d, const fs::path& o) {
         // Starts with five valid digits on purpose: a check of the first characters alone would
         // take it for a settings file.
         WriteText(o / "notes", "00001 is the code");
         fs::create_hard_link(o / "notes", d / "record.dat");
       },
       [](const fs::path& d, const fs::path& o) {
         return fs::hard_link_count(d / "record.dat") == 2 && ReadText(o / "notes") == "00001 is the code";
       },
       false},
      {"record.dat is another name of a settings file",
       [](const fs::path& d, const fs::path& o) {
         WriteText(o / "record.dat", "00001\n");
         fs::create_hard_link(o / "record.dat", d / "record.dat");
       },
       [](const fs::path& d, const fs::path& o) {
         // A count still at 2 means the file was rewritten in place; putting a new file over the
         // name would have split the two names apart. The old text's trailing line end does not
         // stop it from counting as a settings file.
         return fs::hard_link_count(d / "record.dat") == 2 && ReadText(o / "record.dat") == "00002";
       },
       true},
      {"record.dat is a link to an empty file",
       [](const fs::path& d, const fs::path& o) {
         WriteText(o / "empty", "");
         fs::create_symlink(o / "empty", d / "record.dat");
       },
       [](const fs::path&, const fs::path& o) { return ReadText(o / "empty") == "00002"; },
       true},
      {"temporaries left by a killed save, and the player's own files",
       [](const fs::path& d, const fs::path&) {
         // Old enough to be taken for abandoned. The Fresh1 file keeps its current time and so
         // stands for a save still in progress.
         const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
         for (const char* name : {".record.dat.oxtavel-Ab12Cd", ".keys.dat.oxtavel-Fresh1", "record.dat.backup",
                                  "record.dat.Ab12Cd", ".record.dat.oxtavel-toolong"}) {
           WriteText(d / name, "00001");
           if (std::string(name) != ".keys.dat.oxtavel-Fresh1") fs::last_write_time(d / name, old);
         }
       },
       [](const fs::path& d, const fs::path&) {
         // Only the stale one of ours goes; one being written now, and anything else, stays.
         return !fs::exists(d / ".record.dat.oxtavel-Ab12Cd") && fs::exists(d / ".keys.dat.oxtavel-Fresh1") &&
                ReadText(d / "record.dat.backup") == "00001" && fs::exists(d / "record.dat.Ab12Cd") &&
                fs::exists(d / ".record.dat.oxtavel-toolong");
       },
       true},
      {"record.dat is a dangling link",
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "made.dat", d / "record.dat"); },
       [](const fs::path& d, const fs::path& o) {
         // The save must neither create the missing target nor replace the link.
         return !fs::exists(o / "made.dat") && fs::is_symlink(d / "record.dat") &&
                std::distance(fs::directory_iterator(o), fs::directory_iterator()) == 0;
       },
       false},
  };
  for (const Case& c : cases) {
    Empty();
    const fs::path outside = dir_ / "outside";
    const fs::path data = dir_ / "data";
    fs::create_directory(outside);
    fs::create_directory(data);
    UseFolder(data);
    c.lay(data, outside);
    Apply(kDefaults);
    LoadSettings();
    // Changed after the load, so the save has to write "00002" and a record.dat still holding
    // "00001" is told apart.
    DifficultyLevel = 2;
    testing::internal::CaptureStderr();
    const bool saved = SaveSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved, c.saved) << c.what << ": " << said;
    EXPECT_EQ(said.empty(), c.saved) << c.what << ": " << said;
    if (!c.saved) {
      EXPECT_NE(said.find("record.dat not saved"), std::string::npos) << said;
    }
    EXPECT_TRUE(c.check(data, outside)) << c.what;
    // No temporary file stays anywhere (the planted ones are the cases' own).
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      // Looks for ".dat." because the temporaries put a suffix after the settings file's name;
      // mine.dat and record.dat do not match.
      const std::string name = e.path().filename().string();
      const bool planted = name == "record.dat.tmp" || name == "record.dat.backup" || name == "record.dat.Ab12Cd" ||
                           name == ".keys.dat.oxtavel-Fresh1" || name == ".record.dat.oxtavel-toolong";
      EXPECT_TRUE(name.find(".dat.") == std::string::npos || planted) << c.what << ": " << e.path() << " left behind";
    }
    // The next round's Empty deletes the data folder, so the global path is moved off it first.
    UseFolder(dir_);
  }
}

TEST(UserDataFolder, FollowsTheDesktopRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/oxtavel"},
      {nullptr, "/home/p", "/home/p/.local/share/oxtavel"},
      {"", "/home/p", "/home/p/.local/share/oxtavel"},
      {"relative/data", "/home/p", "/home/p/.local/share/oxtavel"},  // a relative path is ignored
      {"/x/data", nullptr, "/x/data/oxtavel"},
      {nullptr, nullptr, ""},  // nowhere to keep settings: not the current folder
      {"relative", "", ""},
      {nullptr, "home", ""},
  };
  // An absolute first argument wins even without a home; an empty or relative one counts as unset.
  // The home must be absolute too, otherwise the result is empty.
  for (const Case& c : cases)
    EXPECT_EQ(UserDataFolder(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "(unset)") << ", "
                                                       << (c.home ? c.home : "(unset)");
}

TEST_F(SettingsFiles, TheBindingScreenTakesOnlyKeysTheFilesCanHold) {
  // Codes the files cannot hold are refused and the prompt stays for the next key.
  Apply(kDefaults);
  BindingMode = 1;
  BindingIndex = 0;
  // Four codes to refuse, then five to accept. 900 would need 1000, a fourth digit; the last two
  // are negative once held in 16 bits.
  for (int32_t code : {900, 1000, 0xFFFF /* -1 */, 0x8000 /* -32768 */, 899, 0, 37, 39, 38})
    HandleKeyDown(code);
  EXPECT_EQ(BindingIndex, 5) << "a refused code moved the prompt on";
  // The sixth accepted key completes the set and closes the screen.
  HandleKeyDown(27);
  EXPECT_EQ(BindingMode, 0);
  const Values bound = Capture();
  EXPECT_EQ(bound.keys[0], 899);
  EXPECT_EQ(bound.keys[1], 0);
  EXPECT_TRUE(SaveSettings());
  Apply(kSentinel);
  LoadSettings();
  EXPECT_EQ(Capture(), bound);
}

TEST_F(SettingsFiles, APathWithNonAsciiCharactersIsUsedWhole) {
  // Longer than the handheld's 140 characters and with characters beyond ASCII.
  fs::path deep = dir_ / "données-ñ-日本語";
  // Length comes from many components, since file systems limit a single name more tightly than a
  // whole path.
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
  // The fixed seed repeats the same delays in each run; where in a save the kill lands still
  // depends on scheduling.
  std::mt19937 rng(20240607);
  for (int round = 0; round < 100; ++round) {
    // The child uses this pipe to say that its first save is done, so the kill falls in the stream
    // of later saves.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      // Has no exit of its own; SIGKILL from the parent ends it.
      for (uint32_t i = 0;; ++i) {
        const int32_t n = static_cast<int32_t>(i % 90);
        const int16_t key = static_cast<int16_t>(i % 900);
        // The remainders keep each value in its valid range while neighbouring saves differ. For i
        // = 91, n is 1 and the key 91: level 1, pieces 1, career {1, 1, 1, 2, 2, 1}.
        Apply(Values{n % 3, n % 2, static_cast<unsigned>(n % 33), static_cast<unsigned>(n % 65),
                     {n % 9, n % 9, n, 1 + n % 8, 1 + n % 8, n},
                     {key, key, key, key, key, key}});
        SaveSettings();
        if (i == 0 && write(ready[1], "x", 1) != 1) _exit(1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 and fail the test instead of blocking it.
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    // Waits 0 to 1999 microseconds, to spread the kills over different points of a save.
    usleep(rng() % 2000);
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped it can no longer write, so the files checked below stand still.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (const FileDigits& f : kFiles) {
      const std::string text = ReadText(dir_ / f.name);
      ASSERT_TRUE(AllDigits(text, f.digits)) << f.name << " holds \"" << text << "\" after kill " << round;
    }
  }
  Apply(kSentinel);
  LoadSettings();
  // A kill between two files leaves them from different saves, so no exact record can be expected,
  // only values in range.
  EXPECT_TRUE(IsPlayable(Capture())) << Capture();
}

}  // namespace
