// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game in progress kept in game.dat beside the settings files.
#include "shell/kept_game.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ai/search.h"
#include "game/state.h"
#include "game/turn.h"
#include "device/device.h"
#include "host/files.h"
#include "replay/recorder.h"
#include "screens/menu.h"
#include "screens/screen_mode.h"
#include "shell/friend_game.h"
#include "storage/game_file.h"
#include "storage/settings.h"

namespace {

// The path of game.dat when the start left it alone for the run: something there it could not read
// (a folder, a FIFO, no permission), a link to nothing, or a file reached through another name that
// holds something else. It is never written over, and the start's line was all that is said of it.
std::string LeftAloneAtStart;
// True while game.dat is the file this run took up or wrote, or an empty one: leaving the game
// removes it. A file that was not a kept game is left for the player to look at.
bool FileIsOurs = false;
// The text taken up at start-up, without its line end.
std::string Resumed;
// Set once a failure to keep or remove the game has been said: once a run is enough, though the
// game is kept after every move.
bool FailureSaid = false;

std::string KeptGamePath(const std::string& dir) { return dir + "/game.dat"; }

// The running game as it is kept.
KeptGame CurrentGame() {
  KeptGame g;
  for (int r = 0; r < kBoardSize; ++r)
    for (int c = 0; c < kBoardSize; ++c) g.board[r][c] = Board[r][c];
  // A lifted piece goes back where it was lifted from.
  if (PieceSelected == 1 && SelectedRow >= 0 && SelectedRow < kBoardSize && SelectedCol >= 0 &&
      SelectedCol < kBoardSize)
    g.board[SelectedRow][SelectedCol] = SideToMove;
  g.sideToMove = SideToMove;
  g.blackCount = PieceCount[kBlack + 1];
  g.whiteCount = PieceCount[kWhite + 1];
  g.gameMode = GameMode;
  g.level = DifficultyLevel;
  g.piecesOption = PiecesOption;
  g.cursorRow = CursorRow;
  g.cursorCol = CursorCol;
  g.menuPage = MenuPage;
  g.menuItem = MenuItem;
  return g;
}

// What game.dat may hold for the game to write it through another name: a kept game, or nothing.
bool IsOwnGameText(const std::string& text) {
  KeptGame game;
  std::string why;
  return text.empty() || ParseKeptGame(text, &game, &why);
}

// Says that game.dat could not be kept or removed, the first time in the run.
void SayOnce(const std::string& line) {
  if (!FailureSaid) std::fprintf(stderr, "oxtavel: %s\n", line.c_str());
  FailureSaid = true;
}

// Removes game.dat, a file of ours that no longer holds a game to go on with. Where the folder
// does not let it go, it is emptied: an empty game.dat is no game. True when either was done.
bool RemoveKeptFile(const std::string& path) {
  if (unlink(path.c_str()) == 0 || errno == ENOENT) {
    UserDataWritten();
    return true;
  }
  const std::string notRemoved = std::strerror(errno);
  std::string why;
  if (ReplaceFileContents(path, "", &why, IsOwnGameText)) {
    UserDataWritten();
    return true;
  }
  SayOnce(path + " not removed (" + notRemoved + ") nor emptied (" + why +
          "): the game in it will be taken up again at the next start");
  return false;
}

// Puts the program into the kept game, as a start from the play page would, but on its board.
void TakeUp(const KeptGame& g) {
  for (int r = 0; r < kBoardSize; ++r) {
    for (int c = 0; c < kBoardStride; ++c) Board[r][c] = c < kBoardSize ? g.board[r][c] : 0;
    for (int c = 0; c < 10; ++c) CaptureMarks[r][c] = 0;
  }
  SideToMove = g.sideToMove;
  ComputerSide = kWhite;
  PieceCount[kBlack + 1] = g.blackCount;
  PieceCount[kWhite + 1] = g.whiteCount;
  GameMode = g.gameMode;
  HoldPlayerChoices();
  DifficultyLevel = g.level;
  PiecesOption = g.piecesOption;
  CursorRow = g.cursorRow;
  CursorCol = g.cursorCol;
  // No last move to show: its start cell is off the board, as in a new game.
  SelectedCol = kNone;
  PieceSelected = 0;
  ActionRequest = HeldUp = HeldDown = HeldLeft = HeldRight = 0;
  MenuPage = g.menuPage;
  MenuItem = g.menuItem;
  InMenu = 0;
  AnswerIfComputersTurn(ChooseMove);
}

}  // namespace

bool KeepGameIfRunning() {
  // A friend's game lives in its link: the kept game stays the one played on this device alone.
  if (InMenu == 1 || FriendGameTakenUp()) return true;
  const std::string dir = ModuleDirectory();
  // No folder to keep files in: start-up has said so already.
  if (dir.empty()) return false;
  const std::string path = KeptGamePath(dir);
  // Left alone for the run: the start has said so.
  if (LeftAloneAtStart == path) return false;
  const KeptGame game = CurrentGame();
  if (game.blackCount <= 0 || game.whiteCount <= 0) {
    // A side has nothing left to play with: there is no game to go on with. An older kept state
    // of this game must not come back in its place.
    if (FileIsOurs) RemoveKeptFile(path);
    FileIsOurs = false;
    return true;
  }
  std::string why;
  if (MakeFolders(dir, &why)) {
    TidyDataFolderOnce(dir);
    if (ReplaceFileContents(path, KeptGameText(game), &why, IsOwnGameText)) {
      FileIsOurs = true;
      UserDataWritten();
      return true;
    }
  }
  SayOnce(path + " not kept: " + why);
  return false;
}

void KeepGameAfterMove() { KeepGameIfRunning(); }

void ResumeKeptGame() {
  LeftAloneAtStart.clear();
  FileIsOurs = false;
  FailureSaid = false;
  Resumed.clear();
  const std::string dir = ModuleDirectory();
  if (dir.empty()) return;
  const std::string path = KeptGamePath(dir);
  const OtherNames names = FindOtherNames(path);
  std::string text, why;
  // A longer file is read far enough to tell it from one of the right length, and to see whether
  // it is a kept game of a newer version.
  switch (ReadSmallFile(path, KeptGameTextSize() + 1, &text, &why)) {
    case FileFound::Missing:
      if (names == OtherNames::Link) {
        std::fprintf(stderr, "oxtavel: %s not read (it is a link to a file that does not exist): left as it is; "
                     "this run keeps no game\n", path.c_str());
        LeftAloneAtStart = path;
      }
      return;
    case FileFound::Unusable:
      std::fprintf(stderr, "oxtavel: %s not read (%s): left as it is; this run keeps no game\n", path.c_str(),
                   why.c_str());
      LeftAloneAtStart = path;
      return;
    case FileFound::Read:
      break;
  }
  // An empty file is no game: what a game left in a folder that would not let game.dat go.
  if (text.empty()) {
    FileIsOurs = true;
    return;
  }
  KeptGame game;
  if (!ParseKeptGame(text, &game, &why)) {
    if (names != OtherNames::None) {
      // Reached through another name: it may be anything of the player's, and is never written.
      std::fprintf(stderr, "oxtavel: %s is %s that is not a kept game (%s): left as it is; this run keeps no game\n",
                   path.c_str(), DescribeOtherNames(names), why.c_str());
      LeftAloneAtStart = path;
    } else {
      std::fprintf(stderr, "oxtavel: %s is not a kept game (%s): left as it is, the game starts afresh\n",
                   path.c_str(), why.c_str());
    }
    return;
  }
  FileIsOurs = true;
  Resumed = KeptGameText(game);
  Resumed.pop_back();
  RecordKeptGame(Resumed);
  TakeUp(game);
}

void ForgetKeptGame() {
  // The level and pieces of a game taken up at start-up were that game's only.
  RestorePlayerChoices();
  if (!FileIsOurs) return;
  FileIsOurs = false;
  const std::string dir = ModuleDirectory();
  if (dir.empty()) return;
  RemoveKeptFile(KeptGamePath(dir));
}

const std::string& ResumedGameText() { return Resumed; }
