// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The window's preferences file: what it holds, damaged files, and how it is replaced.
#include "platform/window_prefs.h"

#include <gtest/gtest.h>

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

  // A symbolic link stays a link and its target gets the text.
  const std::string target = dir + "/elsewhere.dat";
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
