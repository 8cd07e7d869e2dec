// The game's state as one line of JSON, printed by the replay script's `state` command.
#include "shell/state_report.h"

#include "game/state.h"
#include "screens/menu.h"
#include "shell/input.h"
#include "shell/shell.h"

std::string GameStateJson() {
  std::string s = "{";
  auto num = [&](const char* key, long v) { s += "\"" + std::string(key) + "\":" + std::to_string(v) + ","; };
  auto pair = [&](const char* key, long a, long b) {
    s += "\"" + std::string(key) + "\":[" + std::to_string(a) + "," + std::to_string(b) + "],";
  };
  num("inMenu", InMenu);
  num("bindingMode", BindingMode);
  num("page", MenuPage);
  num("item", MenuItem);
  num("mode", GameMode);
  num("level", DifficultyLevel);
  num("pieces", PiecesOption);
  num("side", SideToMove);
  pair("count", PieceCount[0], PieceCount[2]);
  pair("cursor", CursorRow, CursorCol);
  pair("selected", SelectedRow, SelectedCol);
  num("lifted", PieceSelected);
  s += "\"board\":[";
  for (int r = 0; r < kBoardSize; ++r) {
    s += r ? ",\"" : "\"";
    for (int c = 0; c < kBoardSize; ++c) s += Board[r][c] == kBlack ? 'B' : Board[r][c] == kWhite ? 'W' : '.';
    s += "\"";
  }
  s += "],\"marks\":[";
  for (int r = 0; r < kBoardSize; ++r) {
    s += r ? ",\"" : "\"";
    for (int c = 0; c < kBoardSize; ++c) s += CaptureMarks[r][c] ? '1' : '0';
    s += "\"";
  }
  s += "],\"keys\":[" + std::to_string(KeyLeft) + "," + std::to_string(KeyRight) + "," + std::to_string(KeyUp) + "," +
       std::to_string(KeyDown) + "," + std::to_string(KeyPlay) + "," + std::to_string(KeyExit) + "]}";
  return s;
}
