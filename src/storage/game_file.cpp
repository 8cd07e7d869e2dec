// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// game.dat: a game in progress, kept when the program ends while it runs and read at the next start.
#include "storage/game_file.h"

namespace {

constexpr char kVersionTag[] = "oxtavel-game-1";

char SideLetter(int32_t side) { return side == kBlack ? 'B' : side == kWhite ? 'W' : '.'; }

std::string TwoDigits(int32_t n) {
  const int32_t v = n < 0 ? 0 : n > 99 ? 99 : n;
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

std::string Digit(int32_t n) { return std::string(1, static_cast<char>('0' + (n < 0 ? 0 : n > 9 ? 9 : n))); }

// Walks the text from its start; every step must find exactly what the format has there.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}
  bool Literal(const char* word) {
    for (const char* p = word; *p; ++p)
      if (pos_ >= text_.size() || text_[pos_++] != *p) return false;
    return true;
  }
  bool Digit(int32_t* value) {
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') return false;
    *value = text_[pos_++] - '0';
    return true;
  }
  bool TwoDigits(int32_t* value) {
    int32_t high = 0, low = 0;
    if (!Digit(&high) || !Digit(&low)) return false;
    *value = high * 10 + low;
    return true;
  }
  bool Side(int32_t* side) {
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_++];
    *side = c == 'B' ? kBlack : c == 'W' ? kWhite : c == '.' ? 0 : kNone;
    return *side != kNone;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

bool Fail(std::string* why, const char* what) {
  *why = what;
  return false;
}

}  // namespace

std::string KeptGameText(const KeptGame& g) {
  std::string text = kVersionTag;
  text += std::string(" side:") + (g.sideToMove == kWhite ? 'W' : 'B');
  text += " black:" + TwoDigits(g.blackCount) + " white:" + TwoDigits(g.whiteCount);
  text += " players:" + Digit(g.gameMode + 1) + " level:" + Digit(g.level) + " pieces:" + Digit(g.piecesOption);
  text += " cursor:" + Digit(g.cursorRow) + "," + Digit(g.cursorCol);
  text += " from:" + Digit(g.menuPage) + "," + Digit(g.menuItem);
  text += " board:";
  for (int r = 0; r < kBoardSize; ++r) {
    if (r) text += '/';
    for (int c = 0; c < kBoardSize; ++c) text += SideLetter(g.board[r][c]);
  }
  return text + "\n";
}

size_t KeptGameTextSize() { return KeptGameText(KeptGame{}).size(); }

bool ParseKeptGame(const std::string& text, KeptGame* game, std::string* why) {
  const size_t size = KeptGameTextSize();
  // What an editor or another version may have made of it is named before its length is looked at.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) return Fail(why, "it starts with a byte-order mark, which a text editor adds");
  const size_t tagSize = sizeof kVersionTag - 1;
  const std::string prefix(kVersionTag, tagSize - 1);  // the tag without its version number
  if (text.compare(0, prefix.size(), prefix) == 0) {
    size_t end = prefix.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string version = text.substr(prefix.size(), end - prefix.size());
    const std::string ours = kVersionTag + prefix.size();
    // A longer number, or a larger one of the same length, is a later version.
    if (!version.empty() && version[0] != '0' &&
        (version.size() > ours.size() || (version.size() == ours.size() && version > ours)))
      return Fail(why, "it was made by a newer version of the game");
    if (version != ours) return Fail(why, "it is not a kept game of this version");
  }
  if (text.find("\r\n") != std::string::npos || (!text.empty() && text.back() == '\r'))
    return Fail(why, "its line ends in CR LF, as a Windows editor saves it");
  // A whole line with spaces after it (a longer one is cut short where the reading stops).
  size_t lineEnd = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
  if (lineEnd > 0 && (text[lineEnd - 1] == ' ' || text[lineEnd - 1] == '\t')) {
    while (lineEnd > 0 && (text[lineEnd - 1] == ' ' || text[lineEnd - 1] == '\t')) --lineEnd;
    if (lineEnd == size - 1) return Fail(why, "spaces follow its board");
  }
  // The line end is the last character or missing; nothing else may follow the board.
  if (text.size() != size && text.size() != size - 1) return Fail(why, "it is not as long as a kept game");
  const std::string line = text.size() == size ? text.substr(0, size - 1) : text;
  if (text.size() == size && text.back() != '\n') return Fail(why, "it does not end where a kept game ends");
  if (line.compare(0, tagSize, kVersionTag) != 0) return Fail(why, "it is not a kept game of this version");

  KeptGame g;
  Reader in(line);
  int32_t players = 0;
  if (!in.Literal(kVersionTag) || !in.Literal(" side:") || !in.Side(&g.sideToMove) || !in.Literal(" black:") ||
      !in.TwoDigits(&g.blackCount) || !in.Literal(" white:") || !in.TwoDigits(&g.whiteCount) ||
      !in.Literal(" players:") || !in.Digit(&players) || !in.Literal(" level:") || !in.Digit(&g.level) ||
      !in.Literal(" pieces:") || !in.Digit(&g.piecesOption) || !in.Literal(" cursor:") || !in.Digit(&g.cursorRow) ||
      !in.Literal(",") || !in.Digit(&g.cursorCol) || !in.Literal(" from:") || !in.Digit(&g.menuPage) ||
      !in.Literal(",") || !in.Digit(&g.menuItem) || !in.Literal(" board:"))
    return Fail(why, "a part of it is not where a kept game has it");
  int32_t black = 0, white = 0;
  for (int r = 0; r < kBoardSize; ++r) {
    if (r && !in.Literal("/")) return Fail(why, "its board is not nine rows of nine cells");
    for (int c = 0; c < kBoardSize; ++c) {
      if (!in.Side(&g.board[r][c])) return Fail(why, "its board holds something other than pieces and empty cells");
      black += g.board[r][c] == kBlack;
      white += g.board[r][c] == kWhite;
    }
  }
  if (!in.AtEnd()) return Fail(why, "something follows its board");

  if (g.sideToMove != kBlack && g.sideToMove != kWhite) return Fail(why, "the side to move is neither Black nor White");
  if (players != 1 && players != 2) return Fail(why, "it is for neither one nor two players");
  g.gameMode = players - 1;
  if (g.level > 2) return Fail(why, "its level is not one of the three");
  if (g.piecesOption > 1) return Fail(why, "its piece option is neither 18 nor 9 pieces");
  if (g.cursorRow >= kBoardSize || g.cursorCol >= kBoardSize) return Fail(why, "its cursor is off the board");
  // A game is only ever started from the play page's first two entries.
  if (g.menuPage != 1 || g.menuItem > 1) return Fail(why, "no game starts from the page and entry it names");
  if (g.blackCount != black || g.whiteCount != white) return Fail(why, "its counts disagree with its board");
  const int32_t started = g.piecesOption == 0 ? 18 : 9;
  if (black > started || white > started) return Fail(why, "a side has more pieces than it starts with");
  if (black == 0 || white == 0) return Fail(why, "its board has pieces of one side only");
  *game = g;
  return true;
}
