// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// game.dat: its text read strictly, the running game kept without being changed, and taken up again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/search.h"
#include "game/state.h"
#include "game/turn.h"
#include "device/device.h"
#include "replay/script.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "screens/tap.h"
#include "shell/kept_game.h"
#include "shell/shell.h"
#include "storage/custom_keys.h"
#include "storage/game_file.h"
#include "storage/settings.h"
#include "test_support.h"

namespace {

// A one-player game on 9 pieces, Black to move, a capture behind it.
const std::string kValid =
    "oxtavel-game-1 side:B black:08 white:09 players:1 level:2 pieces:1 cursor:4,0 from:1,0 "
    "board:WWWW.WWWW/........./....W..../........./B......../........./........./........./.BBBBBBB.\n";

// Changes the first match and leaves later ones alone, so `from` must be long enough to hit the
// right place: "B........" first occurs in row 4 of kValid. A missing `from` fails the test but
// returns the text as it was, because replacing at npos would throw.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A file that cannot be opened reads as an empty string, which ParseKeptGame refuses, so a missing
// file fails the later check instead of stopping here. Binary mode keeps the line end byte for
// byte.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary: it closes at the end of the statement, so the whole text is in the
// file before the caller's next line. An existing file is replaced, not added to.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(KeptGameText, WritesWhatItReads) {
  KeptGame game;
  std::string why;
  ASSERT_TRUE(ParseKeptGame(kValid, &game, &why)) << why;
  EXPECT_EQ(game.sideToMove, kBlack);
  // The counts have to agree with the board. Row 4 holds one B and row 8 seven, which makes 8; row
  // 0 holds eight W and row 2 one, which makes 9.
  EXPECT_EQ(game.blackCount, 8);
  EXPECT_EQ(game.whiteCount, 9);
  // The text counts players from 1 and GameMode counts from 0: players:1 is mode 0, players:2 is
  // mode 1.
  EXPECT_EQ(game.gameMode, 0);
  EXPECT_EQ(game.level, 2);
  EXPECT_EQ(game.piecesOption, 1);
  EXPECT_EQ(game.cursorRow, 4);
  EXPECT_EQ(game.cursorCol, 0);
  EXPECT_EQ(game.board[2][4], kWhite);
  EXPECT_EQ(game.board[4][0], kBlack);
  EXPECT_EQ(game.board[8][0], 0);
  EXPECT_EQ(KeptGameText(game), kValid);
  // The size includes the line end, though the parser also takes a text that is one character
  // shorter for lack of it.
  EXPECT_EQ(KeptGameTextSize(), kValid.size());
  // A script's `game` line holds the text without its line end.
  EXPECT_TRUE(ParseKeptGame(kValid.substr(0, kValid.size() - 1), &game, &why)) << why;
}

// Where one edit would break a second rule too, another edit repairs it, so that the intended rule
// does the refusing. "White only" also sets black:00 to match its board, "more pieces" sets
// white:18 for 8 + 9 + 1 pieces, and "a row too long" takes a dot from the last row to keep the
// total length.
TEST(KeptGameText, AnythingElseIsRefused) {
  const std::string noEnd = kValid.substr(0, kValid.size() - 1);
  std::string fullBoard = kValid;  // 18 pieces a side on a 9-piece game
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated", kValid.substr(0, 60)},
      {"one character short", kValid.substr(0, kValid.size() - 2) + "\n"},
      {"a digit too many", Replaced(kValid, "black:08", "black:008")},
      {"something after the line end", kValid + "x"},
      {"a second line end", kValid + "\n"},
      {"a Windows line end", noEnd + "\r\n"},
      {"another version", Replaced(kValid, "game-1", "game-2")},
      {"black count one off", Replaced(kValid, "black:08", "black:07")},
      {"white count one off", Replaced(kValid, "white:09", "white:10")},
      {"side 0", Replaced(kValid, "side:B", "side:0")},
      {"side empty cell", Replaced(kValid, "side:B", "side:.")},
      {"lower-case side", Replaced(kValid, "side:B", "side:b")},
      {"no players", Replaced(kValid, "players:1", "players:0")},
      {"three players", Replaced(kValid, "players:1", "players:3")},
      {"level 3", Replaced(kValid, "level:2", "level:3")},
      {"pieces 2", Replaced(kValid, "pieces:1", "pieces:2")},
      {"cursor off the board", Replaced(kValid, "cursor:4,0", "cursor:9,0")},
      {"started from the main page", Replaced(kValid, "from:1,0", "from:0,0")},
      {"started from the play page's back entry", Replaced(kValid, "from:1,0", "from:1,3")},
      {"a stranger on the board", Replaced(kValid, "board:WWWW.", "board:WWWWX")},
      {"a row too long", Replaced(Replaced(kValid, "/.BBBBBBB.", "/.BBBBBBB"), "/........./....W", "/........../....W")},
      {"a space for a separator", Replaced(kValid, " side:", "\tside:")},
      {"white only", Replaced(Replaced(Replaced(kValid, "B........", "........."), ".BBBBBBB.", "........."),
                              "black:08", "black:00")},
      {"more pieces than a side starts with",
       Replaced(Replaced(kValid, "board:WWWW.WWWW/.........", "board:WWWW.WWWW/WWWWWWWWW"), "white:09", "white:18")},
      {"binary", std::string("\x7f" "ELF\0\1\2", 7) + std::string(kValid.size() - 7, '\xff')},
      {"a zero byte in place of a cell", Replaced(kValid, "board:WWWW.", std::string("board:WWWW\0", 11))},
  };
  for (const auto& c : cases) {
    KeptGame game;
    // A mark that differs from kValid's 8, so a parser that filled in fields before it found the
    // error would be caught below.
    game.blackCount = 77;
    std::string why;
    EXPECT_FALSE(ParseKeptGame(c.text, &game, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(game.blackCount, 77) << c.what << ": a refused text changes nothing";
  }
}

// The version is judged before the length: a game-2 line with an extra field is reported as newer,
// not as too long. Version 0 is not newer and gets the general reason. The check looks for a part
// of the message, so its other words may change.
TEST(KeptGameText, ReasonsSayWhatAnEditorOrANewerVersionDid) {
  const std::string noEnd = kValid.substr(0, kValid.size() - 1);
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a newer version's longer line", Replaced(noEnd, "game-1", "game-2") + " clock:0012\n", "newer version"},
      {"a newer version of the same length", Replaced(kValid, "game-1", "game-7"), "newer version"},
      {"version 10", Replaced(kValid, "game-1", "game-10"), "newer version"},
      {"version 0", Replaced(kValid, "game-1", "game-0"), "not a kept game of this version"},
      {"a byte-order mark", "\xEF\xBB\xBF" + kValid, "byte-order mark"},
      {"CR LF", noEnd + "\r\n", "CR LF"},
      {"a lone CR", noEnd + "\r", "CR LF"},
      {"a trailing space", noEnd + " \n", "spaces follow its board"},
      {"trailing tabs, no line end", noEnd + "\t\t", "spaces follow its board"},
      {"cut short", kValid.substr(0, 60), "not as long as a kept game"},
  };
  for (const auto& c : cases) {
    KeptGame game;
    std::string why;
    EXPECT_FALSE(ParseKeptGame(c.text, &game, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

// A running two-player game with a lifted piece: kept with the piece back home, and the running
// game is not touched.
class KeptGameFile : public ::testing::Test {
 protected:
  // The order matters: the data directory must point to the new, empty folder before
  // ResumeKeptGame looks there, or it could take up a game left by another test.
  void SetUp() override {
    SetUpScreen();
    dir_ = MakeTempDir();
    SetDataDirectory(dir_);
    ResumeKeptGame();  // nothing there: forgets what an earlier test kept
    InMenu = 1;
  }
  // Settings and game state are globals shared by the tests in this program, so the directory and
  // the menu flag are put back for whichever test runs next.
  void TearDown() override {
    SetDataDirectory("");
    InMenu = 1;
  }
  // Holds as long as the data directory is still dir_. A test that calls SetDataDirectory again
  // has to build the path from ModuleDirectory() instead.
  std::string path() const { return dir_ + "/game.dat"; }
  std::string dir_;
};

TEST_F(KeptGameFile, KeepsARunningGameWithoutChangingIt) {
  // True means that nothing went wrong, not that a file was written; the next check tells the two
  // apart.
  EXPECT_TRUE(KeepGameIfRunning());
  EXPECT_FALSE(std::filesystem::exists(path())) << "no game runs: nothing is written";

  // Set before NewGame, which lays out the board by it: 1 gives the nine pieces a side seen in the
  // expected text.
  PiecesOption = 1;
  NewGame();
  InMenu = 0;
  GameMode = 1;
  MenuPage = 1;
  MenuItem = 1;
  SideToMove = kWhite;
  // White's piece at (0,3) is lifted and carried to (3,3).
  Board[0][3] = 0;
  // A lifted piece is an emptied cell plus these three values. The writer needs them to put the W
  // back at (0,3), so the kept row 0 has nine W and the count stays 9.
  SelectedRow = 0;
  SelectedCol = 3;
  PieceSelected = 1;
  CursorRow = 3;
  CursorCol = 3;
  // The text has no place for capture marks, so this one is here to show that keeping a game does
  // not clear them on the screen.
  CaptureMarks[5][5] = 1;
  ASSERT_TRUE(KeepGameIfRunning());
  EXPECT_EQ(ReadAll(path()),
            "oxtavel-game-1 side:W black:09 white:09 players:2 level:" + std::to_string(DifficultyLevel) +
                " pieces:1 cursor:3,3 from:1,1 board:WWWWWWWWW/........./........./........./........./"
                "........./........./........./BBBBBBBBB\n");
  EXPECT_EQ(Board[0][3], 0) << "the lifted piece stays lifted in the running game";
  EXPECT_EQ(PieceSelected, 1);
  EXPECT_EQ(CaptureMarks[5][5], 1);
  EXPECT_EQ(InMenu, 0);
}

TEST_F(KeptGameFile, TakesItUpAndTheComputerAnswers) {
  // White (the computer) to move in a one-player game: it answers as the game is taken up.
  WriteAll(path(), Replaced(kValid, "side:B", "side:W"));
  InMenu = 1;
  // Differs from the file's level:2, so the 2 expected below can come from nowhere but the kept
  // game.
  DifficultyLevel = 0;
  // A mark left by an earlier game, which taking up another one must clear.
  CaptureMarks[1][1] = 1;
  ResumeKeptGame();
  EXPECT_EQ(InMenu, 0);
  EXPECT_EQ(GameMode, 0);
  EXPECT_EQ(DifficultyLevel, 2);
  EXPECT_EQ(MenuPage, 1);
  EXPECT_EQ(MenuItem, 0);
  EXPECT_EQ(SideToMove, kBlack) << "the computer has moved";
  // PieceCount is indexed by side plus 1. The counts are compared with the board rather than with
  // fixed numbers, since the computer's answer may capture.
  EXPECT_EQ(CountOnBoard(kWhite), PieceCount[kWhite + 1]);
  EXPECT_EQ(CountOnBoard(kBlack), PieceCount[kBlack + 1]);
  EXPECT_EQ(CaptureMarks[1][1], 0);
  // ResumedGameText gives the game as it was read, before the computer's answer and without the
  // line end: it still says side:W although Black is now to move.
  EXPECT_EQ(ResumedGameText() + "\n", Replaced(kValid, "side:B", "side:W"));

  // Black to move: taken up exactly, no last move shown.
  WriteAll(path(), kValid);
  // The first game is still running here, so this also shows that a resume replaces all of a
  // running game's state.
  ResumeKeptGame();
  EXPECT_EQ(SideToMove, kBlack);
  EXPECT_EQ(CursorRow, 4);
  EXPECT_EQ(CursorCol, 0);
  EXPECT_EQ(SelectedCol, kNone);
  EXPECT_EQ(PieceSelected, 0);
  EXPECT_EQ(PieceCount[kBlack + 1], 8);
  EXPECT_EQ(Board[4][0], kBlack);
  EXPECT_EQ(Board[4][9], 0);

  // Leaving removes it; a second leave has nothing to remove.
  ForgetKeptGame();
  EXPECT_FALSE(std::filesystem::exists(path()));
  ForgetKeptGame();
}

TEST_F(KeptGameFile, ADamagedFileIsLeftAloneUntilANewGameIsKept) {
  // The board still holds 8 black pieces, so the text has the right form and fails on its count
  // alone.
  const std::string damaged = Replaced(kValid, "black:08", "black:07");
  WriteAll(path(), damaged);
  ResumeKeptGame();
  EXPECT_EQ(InMenu, 1);
  EXPECT_EQ(ResumedGameText(), "");
  // A new game left by the player: the damaged file stays for the player to look at.
  InMenu = 0;
  // A file that was refused is neither this game's nor one taken up, so leaving the game must not
  // delete it.
  ForgetKeptGame();
  EXPECT_EQ(ReadAll(path()), damaged);
  // A new game kept: written over.
  MenuPage = 1;
  MenuItem = 0;
  GameMode = 0;
  PiecesOption = 1;
  NewGame();
  CursorRow = 8;
  CursorCol = 0;
  ASSERT_TRUE(KeepGameIfRunning());
  KeptGame game;
  std::string why;
  // KeepGameIfRunning also returns true when no game runs, so reading the file back is what proves
  // the write.
  EXPECT_TRUE(ParseKeptGame(ReadAll(path()), &game, &why)) << why;
}

TEST_F(KeptGameFile, AFolderInItsPlaceIsNeverWrittenOver) {
  // A folder named game.dat can be neither read as a game nor replaced by one, so taking up stays
  // in the menu and keeping reports a failure.
  ASSERT_EQ(mkdir(path().c_str(), 0700), 0);
  ResumeKeptGame();
  EXPECT_EQ(InMenu, 1);
  PiecesOption = 1;
  NewGame();
  InMenu = 0;
  MenuPage = 1;
  MenuItem = 0;
  EXPECT_FALSE(KeepGameIfRunning());
  EXPECT_TRUE(std::filesystem::is_directory(path()));
}

// Starts a two-player game from the play page, as the player does.
void StartTwoPlayers() {
  // Key bindings are globals, and a test below changes KeyPlay to 'P', so each start sets them all
  // again.
  KeyLeft = KeyRight = KeyUp = KeyDown = kUnassignedKey;
  KeyPlay = VK_APP1;
  KeyExit = VK_ESCAPE;
  BindingMode = 0;
  StylusTap = MenuTap{};
  DefaultKeys = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN};
  SwitchPage(1, 1);
  MainWindowProc(nullptr, WM_KEYDOWN, VK_RETURN, 0);
  // A failed ASSERT leaves this helper but not the test that called it, which goes on with its own
  // checks.
  ASSERT_EQ(InMenu, 0);
}

TEST_F(KeptGameFile, EveryEndButThePlayersOwnKeepsItAndLeavingRemovesIt) {
  // The desktop's quit (close button, signal, logout) and the loss of activation.
  for (UINT message : {WM_DESKTOPQUIT, WM_ACTIVATE}) {
    // A new folder for each message, so that the file kept for the first cannot pass for the
    // second's.
    SetDataDirectory(MakeTempDir());
    StartTwoPlayers();
    MainWindowProc(nullptr, message, WA_INACTIVE, 0);
    KeptGame game;
    std::string why;
    EXPECT_TRUE(ParseKeptGame(ReadAll(ModuleDirectory() + "/game.dat"), &game, &why)) << message << why;
    EXPECT_EQ(game.gameMode, 1) << message;
    EXPECT_EQ(game.menuItem, 1) << message;
  }
  // Exit, B, and A while Play is another key: the player's own way out.
  for (int key : {int{VK_ESCAPE}, int{VK_APP2}, int{VK_APP1}}) {
    StartTwoPlayers();
    // With its usual binding A is the Play key and acts on the board; it leaves the game when Play
    // is on another key.
    if (key == VK_APP1) KeyPlay = 'P';
    // Keeps the game first, so that there is a file for the exit key to remove; without it the
    // last check would pass with nothing done.
    ASSERT_TRUE(KeepGameIfRunning());
    ASSERT_TRUE(std::filesystem::exists(ModuleDirectory() + "/game.dat"));
    MainWindowProc(nullptr, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    EXPECT_EQ(InMenu, 1) << key;
    EXPECT_EQ(MenuPage, 1) << key;
    EXPECT_EQ(MenuItem, 1) << key;
    EXPECT_FALSE(std::filesystem::exists(ModuleDirectory() + "/game.dat")) << key;
  }
}

// game.dat as it is on the disk while the computer chooses its answer.
std::string OnDiskWhileChoosing;
// Given to GameTick in place of ChooseMove. It copies the file before the search begins, then
// makes the real choice, so the play itself is unchanged.
bool ChooseAfterLooking() {
  OnDiskWhileChoosing = ReadAll(ModuleDirectory() + "/game.dat");
  return ChooseMove();
}

TEST_F(KeptGameFile, EveryMoveIsKeptAsItIsMade) {
  // A one-player game; Black's piece at (8,0) goes to (4,0).
  PiecesOption = 1;
  NewGame();
  InMenu = 0;
  GameMode = 0;
  ComputerSide = kWhite;
  SideToMove = kBlack;
  MenuPage = 1;
  MenuItem = 0;
  DifficultyLevel = 0;
  CursorRow = 8;
  CursorCol = 0;
  auto tick = [] { GameTick([] {}, ChooseAfterLooking, KeepGameAfterMove); };
  // Each action needs its own request: the first, at (8,0), lifts the piece, and the second, at
  // (4,0), sets it down.
  ActionRequest = 1;
  tick();
  EXPECT_FALSE(std::filesystem::exists(path())) << "a lifted piece is no move";
  CursorRow = 4;
  ActionRequest = 1;
  // Emptied so that the text checked below comes from the coming tick. That one tick makes Black's
  // move, keeps it, lets the computer choose, and keeps the answer too.
  OnDiskWhileChoosing.clear();
  tick();
  KeptGame game;
  std::string why;
  // Black's move was on the disk before the computer began to think...
  ASSERT_TRUE(ParseKeptGame(OnDiskWhileChoosing, &game, &why)) << why;
  EXPECT_EQ(game.sideToMove, kWhite);
  EXPECT_EQ(game.board[4][0], kBlack);
  EXPECT_EQ(game.board[8][0], 0);
  // ...and its answer is there now.
  ASSERT_TRUE(ParseKeptGame(ReadAll(path()), &game, &why)) << why;
  EXPECT_EQ(game.sideToMove, kBlack);
  // The computer's move is not fixed in advance, so the kept board is compared with the running
  // one cell by cell.
  for (int r = 0; r < kBoardSize; ++r)
    for (int c = 0; c < kBoardSize; ++c) EXPECT_EQ(game.board[r][c], Board[r][c]) << r << "," << c;
  // Frames without a move write nothing.
  std::filesystem::remove(path());
  // The file was removed first, so a write in either of the next two ticks would bring it back and
  // be seen.
  HeldUp = 1;
  tick();
  tick();
  EXPECT_FALSE(std::filesystem::exists(path())) << "a cursor jump is no move";
}

TEST_F(KeptGameFile, AResumedGameNeverChangesThePlayersSettings) {
  // The player's own: Difficult, 18 pieces. The kept game: Easy, 9 pieces, Black to move.
  const std::string record = "00002", sound = "17442";
  WriteAll(dir_ + "/record.dat", record);
  WriteAll(dir_ + "/sound.dat", sound);
  // Must come before ResumeKeptGame: these loaded values are the ones to be set aside during the
  // kept game and given back after it.
  LoadSettings();
  ASSERT_EQ(DifficultyLevel, 2);
  ASSERT_EQ(PiecesOption, 0);
  // Level 0 against the player's 2, and pieces:1 against 0: both values differ, so either one
  // leaking into the settings would show.
  WriteAll(path(), Replaced(kValid, "level:2", "level:0"));
  ResumeKeptGame();
  ASSERT_EQ(InMenu, 0);
  EXPECT_EQ(DifficultyLevel, 0) << "the game plays at its own level";
  EXPECT_EQ(PiecesOption, 1);
  // A move, (4,0) to (5,0), then the program ends in the game: the settings are the player's.
  ActionRequest = 1;
  // The cursor came from the file at (4,0), so this tick lifts that piece and the next one, with
  // the cursor in row 5, sets it down.
  GameTick([] {}, ChooseMove, KeepGameAfterMove);
  CursorRow = 5;
  ActionRequest = 1;
  GameTick([] {}, ChooseMove, KeepGameAfterMove);
  ASSERT_EQ(Board[5][0], kBlack);
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadAll(dir_ + "/record.dat"), record);
  EXPECT_EQ(ReadAll(dir_ + "/sound.dat"), sound);
  // Eleven characters are the two five-digit records and the space between them: "00002 17442".
  EXPECT_EQ(SettingsDigits().substr(0, 11), record + " " + sound);
  KeptGame game;
  std::string why;
  ASSERT_TRUE(ParseKeptGame(ReadAll(path()), &game, &why)) << why;
  EXPECT_EQ(game.level, 0) << "the kept game keeps its own";
  // Left: the player's own again, in the menus and in the files; a later choice is saved.
  ForgetKeptGame();
  EXPECT_EQ(DifficultyLevel, 2);
  EXPECT_EQ(PiecesOption, 0);
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadAll(dir_ + "/record.dat"), record);
  EXPECT_EQ(ReadAll(dir_ + "/sound.dat"), sound);
  // With the kept game gone, a changed level is the player's own choice again, so this one must
  // reach record.dat.
  DifficultyLevel = 1;
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadAll(dir_ + "/record.dat"), "00001");
}

// The game line may follow seed and settings and may come before a seed, but not after a tick, a
// second time, or ahead of settings. It needs a text, and spaces after that text are dropped.
TEST(ScriptGameLine, StandsAfterTheSettingsOnlyOnce) {
  const std::string line = "game " + kValid.substr(0, kValid.size() - 1);
  const struct {
    std::string script;
    bool ok;
  } cases[] = {
      {"seed 1\nsettings 00000 27442 32102210 090090 127293 090090\n" + line + "\ntick\n", true},
      {"seed 1\n" + line + "   \ntick\n", true},
      {line + "\nseed 4\ntick\n", true},
      {"tick\n" + line + "\n", false},
      {line + "\n" + line + "\n", false},
      {line + "\nsettings 00000 27442 32102210 090090 127293 090090\n", false},
      {"game\n", false},
      {"game   \n", false},
      {"game " + std::string(300, 'W') + "\n", false},
      {"game oxtavel\x01" "game\n", false},
  };
  for (const auto& c : cases) {
    std::vector<ScriptEvent> events;
    int errorLine = 0;
    std::string error;
    EXPECT_EQ(ParseScript(c.script, &events, &errorLine, &error), c.ok) << c.script << error;
    if (c.ok) {
      auto game = std::find_if(events.begin(), events.end(), [](const ScriptEvent& e) { return e.kind == ScriptEvent::Game; });
      ASSERT_NE(game, events.end());
      // The event carries the text without its line end, so one is added before comparing; this
      // also shows that the trailing spaces are gone.
      EXPECT_EQ(game->text + "\n", kValid);
    }
  }
}

}  // namespace
