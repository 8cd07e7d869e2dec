// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The window's preferences file: what it holds, damaged files, and how it is replaced.
#include "host/window_prefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(WindowPrefs, TextRoundTripsAndDamageGivesDefaults) {
  for (WindowPrefs p : {WindowPrefs{0, false}, WindowPrefs{3, true}, WindowPrefs{8, false}})
    EXPECT_EQ(ParseWindowPrefs(FormatWindowPrefs(p)), p) << FormatWindowPrefs(p);
  EXPECT_EQ(FormatWindowPrefs({2, true}), "fullscreen 1\nscale 2\n");
  EXPECT_EQ(ParseWindowPrefs("scale 5\nfullscreen 1\n"), (WindowPrefs{5, true}));

  const char* damaged[] = {
      "",                                  // empty
      "fullscreen 1\nscale 2",             // cut short: the last line has no end
      "fullscreen 1\n",                    // a line missing
      "fullscreen 1\nscale 9\n",           // scale out of range
      "fullscreen 2\nscale 2\n",           // not a flag
      "fullscreen 1\nscale -1\n",          // negative
      "fullscreen 1\nscale 2x\n",          // junk after the number
      "fullscreen 1\nscale  2\n",          // two spaces
      "fullscreen 1\nscale 2\nscale 3\n",  // a line twice
      "fullscreen 1\nscale 2\nzoom 3\n",   // a line of someone else's
      "fullscreen\nscale 2\n",             // no value
      "\x01\x02\xff\n",                    // not text at all
  };
  for (const char* text : damaged) EXPECT_EQ(ParseWindowPrefs(text), WindowPrefs{}) << text;
}

TEST(WindowPrefs, SavedAtomicallyThroughLinksAndLoadedBack) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/window.dat";
  EXPECT_EQ(LoadWindowPrefs(path), WindowPrefs{}) << "a missing file gives the defaults";

  ASSERT_TRUE(SaveWindowPrefs(path, {3, true}));
  EXPECT_EQ(LoadWindowPrefs(path), (WindowPrefs{3, true}));
  // Nothing but the file is left in the folder.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() == "window.dat" ? 0 : 1;
  EXPECT_EQ(entries, 0);

  // A symbolic link to a file stays a link and its target gets the text.
  const std::string target = dir + "/elsewhere.dat";
  Write(target, "fullscreen 1\nscale 5\n");
  std::filesystem::remove(path);
  std::filesystem::create_symlink(target, path);
  ASSERT_TRUE(SaveWindowPrefs(path, {2, false}));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(Read(target), "fullscreen 0\nscale 2\n");

  // A file far too large is not ours; a folder that does not exist yet is made.
  Write(target, std::string(4096, '1'));
  EXPECT_EQ(LoadWindowPrefs(path), WindowPrefs{});
  ASSERT_TRUE(SaveWindowPrefs(dir + "/new/deeper/window.dat", {1, true}));
  EXPECT_EQ(LoadWindowPrefs(dir + "/new/deeper/window.dat"), (WindowPrefs{1, true}));
}

TEST(WindowPrefs, AFailedSaveSaysSo) {
  // A folder that cannot be made (a file stands in its way), even for root.
  const std::string dir = MakeTempDir();
  Write(dir + "/file", "x");
  EXPECT_FALSE(SaveWindowPrefs(dir + "/file/window.dat", {4, true}));
  EXPECT_EQ(Read(dir + "/file"), "x");
}

// window.dat met as the settings files are met: each case lays out the file, then loads and saves
// it as the window does. Only a regular file (or a link to one) is read; what is there but cannot
// be read, a read-only file and a dangling link are never written over, and nothing is made
// outside the folder. (Files the player cannot read are played as an ordinary user in the
// end-to-end tests.)
TEST(WindowPrefs, FilesThatAreNotPlainAreReadAndWrittenLikeTheSettingsFiles) {
  struct Case {
    const char* name;
    void (*lay)(const std::string& dir);  // dir/data is the folder, dir/outside is not the game's
    bool leftAlone;                       // said at loading: not to be written over
    const char* saveSays;                 // what a save says on stderr; empty: it saves
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, false, ""},
      {"plain", [](const std::string& d) { Write(d + "/data/window.dat", "fullscreen 1\nscale 3\n"); }, false, ""},
      {"dangling link",
       [](const std::string& d) { std::filesystem::create_symlink("../outside/a/b/prefs", d + "/data/window.dat"); },
       false, "window.dat not saved: it is a link to a file that does not exist"},
      {"fifo", [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/data/window.dat").c_str(), 0600), 0); }, true, ""},
      {"folder", [](const std::string& d) { std::filesystem::create_directory(d + "/data/window.dat"); }, true, ""},
      {"read-only",
       [](const std::string& d) {
         Write(d + "/data/window.dat", "fullscreen 1\nscale 3\n");
         std::filesystem::permissions(d + "/data/window.dat", std::filesystem::perms::owner_read);
       },
       false, "window.dat not saved: it is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir();
    std::filesystem::create_directories(dir + "/data");
    std::filesystem::create_directories(dir + "/outside");
    c.lay(dir);
    const std::string path = dir + "/data/window.dat";
    bool leftAlone = false;
    testing::internal::CaptureStderr();
    const WindowPrefs loaded = LoadWindowPrefs(path, &leftAlone);  // a FIFO must not hold this up
    const std::string loadSaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(leftAlone, c.leftAlone);
    EXPECT_EQ(loadSaid.find("window.dat not read") != std::string::npos, c.leftAlone) << loadSaid;
    if (std::string(c.name) == "plain") {
      EXPECT_EQ(loaded, (WindowPrefs{3, true}));
    }
    if (c.leftAlone) continue;  // the window never saves such a file
    std::filesystem::file_status before = std::filesystem::symlink_status(path);
    testing::internal::CaptureStderr();
    const bool saved = SaveWindowPrefs(path, {2, false});
    const std::string saveSaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved, !*c.saveSays);
    if (*c.saveSays) {
      EXPECT_NE(saveSaid.find(c.saveSays), std::string::npos) << saveSaid;
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), before.type());
      EXPECT_EQ(std::filesystem::symlink_status(path).permissions(), before.permissions());
    } else {
      EXPECT_EQ(Read(path), "fullscreen 0\nscale 2\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/outside")) << "something was made outside the folder";
  }
}
