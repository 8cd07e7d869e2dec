// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game in progress kept in game.dat beside the settings files.
#include "shell/kept_game.h"

#include <sys/stat.h>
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
#include "storage/game_file.h"

namespace {

// The path of game.dat when the start found something there it could not read (a folder, a FIFO,
// no permission): it still holds what the player put there and is never written over.
std::string UnusableAtStart;
// True while game.dat is the file this run took up or wrote: leaving the game removes it. A file
// that was not a kept game is left for the player to look at.
bool FileIsOurs = false;
// The text taken up at start-up, without its line end.
std::string Resumed;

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

// True when the path is a link that leads nowhere (reading finds nothing there).
bool DanglingLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

bool KeepGameIfRunning() {
  if (InMenu == 1) return true;
  const std::string dir = ModuleDirectory();
  // No folder to keep files in: start-up has said so already.
  if (dir.empty()) return false;
  const std::string path = KeptGamePath(dir);
  const KeptGame game = CurrentGame();
  std::string why;
  if (UnusableAtStart == path) {
    why = "it could not be read at start-up";
  } else if (game.blackCount <= 0 || game.whiteCount <= 0) {
    // A side has nothing left to play with: there is no game to go on with. An older kept state
    // of this game must not come back in its place.
    if (FileIsOurs && unlink(path.c_str()) == 0) UserDataWritten();
    FileIsOurs = false;
    return true;
  } else if (MakeFolders(dir, &why) && ReplaceFileContents(path, KeptGameText(game), &why)) {
    FileIsOurs = true;
    UserDataWritten();
    return true;
  }
  std::fprintf(stderr, "oxtavel: %s not kept: %s\n", path.c_str(), why.c_str());
  return false;
}

void ResumeKeptGame() {
  UnusableAtStart.clear();
  FileIsOurs = false;
  Resumed.clear();
  const std::string dir = ModuleDirectory();
  if (dir.empty()) return;
  const std::string path = KeptGamePath(dir);
  std::string text, why;
  // One character more than a kept game holds tells a longer file from one of the right length.
  switch (ReadSmallFile(path, KeptGameTextSize() + 1, &text, &why)) {
    case FileFound::Missing:
      if (DanglingLink(path))
        std::fprintf(stderr, "oxtavel: %s not read (it is a link to a file that does not exist)\n", path.c_str());
      return;
    case FileFound::Unusable:
      std::fprintf(stderr, "oxtavel: %s not read (%s); it will not be written over\n", path.c_str(), why.c_str());
      UnusableAtStart = path;
      return;
    case FileFound::Read:
      break;
  }
  KeptGame game;
  if (!ParseKeptGame(text, &game, &why)) {
    std::fprintf(stderr, "oxtavel: %s is not a kept game (%s): left as it is, the game starts afresh\n",
                 path.c_str(), why.c_str());
    return;
  }
  FileIsOurs = true;
  Resumed = KeptGameText(game);
  Resumed.pop_back();
  RecordKeptGame(Resumed);
  TakeUp(game);
}

void ForgetKeptGame() {
  if (!FileIsOurs) return;
  FileIsOurs = false;
  const std::string dir = ModuleDirectory();
  if (dir.empty()) return;
  const std::string path = KeptGamePath(dir);
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    std::fprintf(stderr, "oxtavel: %s not removed: %s\n", path.c_str(), std::strerror(errno));
    return;
  }
  UserDataWritten();
}

const std::string& ResumedGameText() { return Resumed; }
