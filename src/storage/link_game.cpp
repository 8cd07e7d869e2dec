// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A two-player game that travels as the fragment of a link: its text, its moves checked by the
// game's own rules, and how two copies of the same game relate.
#include "storage/link_game.h"

#include <algorithm>
#include <cstring>

namespace {

// The version number stays out of the tag, so a link with a later number still matches here and
// can be told apart from a text that is no link at all.
constexpr char kTag[] = "friend-";
constexpr int32_t kVersion = 1;
// A character's place in this string is its value, so the order is part of the link format: moving
// one would change what existing links mean.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kIdChars = 8;
constexpr size_t kCellChars = 27;  // 81 cells, three a character
// Five digits at most, which is also all that ParseLinkFragment takes before the tilde.
constexpr int32_t kMaxPly = 99999;
constexpr int32_t kCells = kBoardSize * kBoardSize;

// strchr also finds the closing zero of the alphabet, so a zero character is ruled out by hand;
// otherwise it would count as 64.
int32_t ValueOf(char c) {
  const char* at = std::strchr(kAlphabet, c);
  return c != '\0' && at != nullptr ? static_cast<int32_t>(at - kAlphabet) : -1;
}

int32_t Row(int32_t cell) { return cell / kBoardSize; }
int32_t Col(int32_t cell) { return cell % kBoardSize; }

// The cell a move's k leads to from `from` (see the header).
int32_t Destination(int32_t from, int32_t k) {
  // k numbers the eight other columns, stepping over the piece's own. From cell 40 (row 4, column
  // 4), k 3 leads to column 3, cell 39, and k 4 to column 5, cell 41.
  if (k < 8) {
    const int32_t col = k < Col(from) ? k : k + 1;
    return Row(from) * kBoardSize + col;
  }
  // The same for rows, with k less 8: from cell 40, k 11 leads to row 3, cell 31, and k 12 skips
  // row 4 and leads to row 5, cell 49.
  const int32_t row = k - 8 < Row(from) ? k - 8 : k - 7;
  return row * kBoardSize + Col(from);
}

// The k that leads from `from` to `to`, or -1 when they share no line (or are the same cell).
int32_t KOf(int32_t from, int32_t to) {
  if (from == to) return -1;
  // The inverse of Destination: a column past the piece's own counts one less, so 40 to 41 is
  // column 5 and gives k 4.
  if (Row(from) == Row(to)) return Col(to) < Col(from) ? Col(to) : Col(to) - 1;
  if (Col(from) == Col(to)) return 8 + (Row(to) < Row(from) ? Row(to) : Row(to) - 1);
  return -1;
}

void StartingBoard(int32_t piecesOption, LinkBoard& board) {
  const bool eighteen = piecesOption == 0;
  for (int32_t r = 0; r < kBoardSize; ++r)
    for (int32_t c = 0; c < kBoardSize; ++c)
      board[r][c] = r == 0 || (eighteen && r == 1) ? kWhite : r == 8 || (eighteen && r == 7) ? kBlack : 0;
}

int32_t Count(const LinkBoard& board, int32_t side) {
  int32_t n = 0;
  for (const auto& row : board)
    for (const int32_t cell : row) n += cell == side ? 1 : 0;
  return n;
}

// Why the rules refuse `move` for `side` on `board`, or nullptr when they allow it: a rook's move
// of one of the side's own pieces onto an empty cell, every cell between empty.
const char* Refusal(const LinkBoard& board, int32_t side, LinkMove move) {
  // The range check comes first, because the board is indexed with both cells further down. A
  // negative KOf covers a move to the same cell as well as one off the line.
  if (move.from < 0 || move.from >= kCells || move.to < 0 || move.to >= kCells || KOf(move.from, move.to) < 0)
    return "is not a move along a row or a column";
  const int32_t piece = board[Row(move.from)][Col(move.from)];
  // The two sides are each other's negatives, and an empty cell is 0, so it falls through to the
  // next test.
  if (piece == -side) return "moves a piece of the side that is not to move";
  if (piece != side) return "starts from an empty cell";
  if (board[Row(move.to)][Col(move.to)] != 0) return "ends on a cell that is not empty";
  // The cells differ and share a line by now, so exactly one of dr and dc is nonzero and the walk
  // below is sure to reach the destination.
  const int32_t dr = Row(move.to) > Row(move.from) ? 1 : Row(move.to) < Row(move.from) ? -1 : 0;
  const int32_t dc = Col(move.to) > Col(move.from) ? 1 : Col(move.to) < Col(move.from) ? -1 : 0;
  // Both ends are left out: a move from 0 to 3 looks at cells 1 and 2, and a move to a
  // neighbouring cell looks at none.
  for (int32_t r = Row(move.from) + dr, c = Col(move.from) + dc; r != Row(move.to) || c != Col(move.to);
       r += dr, c += dc)
    if (board[r][c] != 0) return "jumps over a piece";
  return nullptr;
}

// Makes an allowed move and its captures, as the turn controller does on the running board.
void Play(LinkBoard& board, int32_t side, LinkMove move, LinkBoard* captured) {
  BoardRows rows = {};
  for (int32_t r = 0; r < kBoardSize; ++r)
    for (int32_t c = 0; c < kBoardSize; ++c) rows[r][c] = board[r][c];
  // The piece is moved before the captures are worked out, since they depend on it standing on its
  // new cell.
  rows[Row(move.from)][Col(move.from)] = 0;
  rows[Row(move.to)][Col(move.to)] = side;
  MarkRows marks = {};
  TakeEnclosedPieces(rows, Row(move.to), Col(move.to), side, &marks);
  for (int32_t r = 0; r < kBoardSize; ++r) {
    for (int32_t c = 0; c < kBoardSize; ++c) {
      board[r][c] = rows[r][c];
      // Every cell is assigned, zeros included, so no mark from an earlier move stays behind.
      if (captured != nullptr) (*captured)[r][c] = marks[r][c];
    }
  }
}

// Plies count from 0 but players count from 1: ply 0 is "move 1".
std::string MoveNumber(int32_t ply) { return "move " + std::to_string(ply + 1); }

bool Fail(std::string* why, const std::string& what) {
  if (why != nullptr) *why = what;
  return false;
}

// The board after the first `count` moves (all checked already).
void BoardAfter(const LinkGame& game, size_t count, LinkBoard& board) {
  // Replays from the base each time. The side comes from the ply counted from the game's start, so
  // a base at an odd ply goes on with White.
  std::memcpy(board, game.base, sizeof(LinkBoard));
  for (size_t i = 0; i < count && i < game.moves.size(); ++i)
    Play(board, SideAtPly(game.basePly + static_cast<int32_t>(i)), game.moves[i], nullptr);
}

bool SameBoard(const LinkBoard& a, const LinkBoard& b) { return std::memcmp(a, b, sizeof(LinkBoard)) == 0; }

}  // namespace

// The side is derived from the ply alone, so a game that drops its early moves must raise basePly
// by as many, or the sides would swap.
int32_t SideAtPly(int32_t ply) { return ply % 2 == 0 ? kBlack : kWhite; }

LinkGame NewLinkGame(const std::string& id, int32_t piecesOption) {
  LinkGame game;
  game.id = id;
  game.piecesOption = piecesOption == 0 ? 0 : 1;
  StartingBoard(game.piecesOption, game.base);
  return game;
}

std::string LinkFragment(const LinkGame& game) {
  std::string text = kTag + std::to_string(kVersion) + "." + game.id + "." + std::to_string(game.piecesOption) + ".";
  // At ply 0 the base board is not looked at, so it must be the starting position of the game's
  // pieces option.
  if (game.basePly == 0) {
    text += 's';
  } else {
    text += std::to_string(game.basePly) + "~";
    for (int32_t cell = 0; cell < kCells; cell += 3) {
      int32_t v = 0;
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t piece = game.base[Row(cell + k)][Col(cell + k)];
        // The first of the three cells weighs most: Black, empty, White is 1*9 + 0*3 + 2 = 11,
        // written L. The largest value is 26.
        v = v * 3 + (piece == kBlack ? 1 : piece == kWhite ? 2 : 0);
      }
      text += kAlphabet[v];
    }
  }
  text += '.';
  for (const LinkMove& m : game.moves) {
    // Cell 72 to cell 36 goes up column 0 to row 4, so k is 12 and v is 72*16 + 12 = 1164, or 18
    // and 12: "SM". The moves must have been checked before, as KOf gives -1 for a pair off the
    // line.
    const int32_t v = m.from * 16 + KOf(m.from, m.to);
    text += kAlphabet[v / 64];
    text += kAlphabet[v % 64];
  }
  return text;
}

bool ParseLinkFragment(const std::string& fragment, LinkGame* out, std::string* why) {
  const char* notALink = "this is not a link to a game of PocketOxtavel";
  if (fragment.size() > kLinkMaxChars) return Fail(why, "this link is too long to be a game of PocketOxtavel");
  if (fragment.compare(0, std::strlen(kTag), kTag) != 0) return Fail(why, notALink);
  // The fields, split at the dots.
  std::vector<std::string> fields;
  size_t start = std::strlen(kTag);
  // The last field runs to the end of the text and is kept even when empty, so a game without
  // moves still has five fields.
  while (true) {
    const size_t dot = fragment.find('.', start);
    fields.push_back(fragment.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  const std::string& version = fields[0];
  // Digits only, and at most six of them, keep std::stol from throwing.
  if (version.empty() || version.size() > 6 ||
      !std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Fail(why, notALink);
  // Looked at before the number of fields, so a newer version is named as such even if its links
  // are laid out differently.
  if (std::stol(version) != kVersion)
    return Fail(why, std::stol(version) > kVersion ? "this link was made by a newer version of the game"
                                                   : notALink);
  if (fields.size() != 5) return Fail(why, notALink);
  // Filled apart from *out, which is assigned only once everything has passed.
  LinkGame game;
  game.id = fields[1];
  if (game.id.size() != kIdChars || !std::all_of(game.id.begin(), game.id.end(), [](char c) { return ValueOf(c) >= 0; }))
    return Fail(why, notALink);
  if (fields[2] != "0" && fields[2] != "1") return Fail(why, notALink);
  game.piecesOption = fields[2][0] - '0';
  const std::string& base = fields[3];
  if (base == "s") {
    StartingBoard(game.piecesOption, game.base);
  } else {
    const size_t tilde = base.find('~');
    // One to five digits without a leading zero, so N is 1 to 99999 and ply 0 can only be written
    // as s.
    if (tilde == std::string::npos || tilde == 0 || tilde > 5 || base.size() != tilde + 1 + kCellChars || base[0] == '0' ||
        !std::all_of(base.begin(), base.begin() + static_cast<long>(tilde), [](char c) { return c >= '0' && c <= '9'; }))
      return Fail(why, notALink);
    game.basePly = std::stoi(base.substr(0, tilde));
    for (size_t i = 0; i < kCellChars; ++i) {
      int32_t v = ValueOf(base[tilde + 1 + i]);
      if (v < 0 || v >= 27) return Fail(why, notALink);
      // Base-3 digits come out last cell first, hence k runs down: 11 gives 2 (White), then 0
      // (empty), then 1 (Black).
      for (int32_t k = 2; k >= 0; --k, v /= 3) {
        const int32_t cell = static_cast<int32_t>(i) * 3 + k;
        game.base[Row(cell)][Col(cell)] = v % 3 == 1 ? kBlack : v % 3 == 2 ? kWhite : 0;
      }
    }
    // A position no game of these pieces can reach is not a game: more pieces than a side starts with.
    const int32_t pieces = game.piecesOption == 0 ? 18 : 9;
    if (Count(game.base, kBlack) > pieces || Count(game.base, kWhite) > pieces) return Fail(why, notALink);
  }
  const std::string& moves = fields[4];
  if (moves.size() % 2 != 0) return Fail(why, notALink);
  if (game.basePly + static_cast<int32_t>(moves.size() / 2) > kMaxPly) return Fail(why, notALink);
  LinkBoard board;
  std::memcpy(board, game.base, sizeof(LinkBoard));
  for (size_t i = 0; i < moves.size(); i += 2) {
    const int32_t hi = ValueOf(moves[i]);
    const int32_t lo = ValueOf(moves[i + 1]);
    if (hi < 0 || lo < 0) return Fail(why, notALink);
    const int32_t v = hi * 64 + lo;
    const int32_t from = v / 16;
    // Two characters can hold up to 4095, which would be cell 255, so cells past 80 are refused
    // before Destination uses them.
    if (from >= kCells) return Fail(why, notALink);
    const LinkMove move{from, Destination(from, v % 16)};
    // EndPly grows with each move pushed below, so here it is the ply of the move being read.
    const int32_t ply = game.EndPly();
    if (const char* refusal = Refusal(board, SideAtPly(ply), move))
      return Fail(why, "this link holds a move the rules do not allow: " + MoveNumber(ply) + " " + refusal);
    Play(board, SideAtPly(ply), move, nullptr);
    game.moves.push_back(move);
  }
  *out = game;
  return true;
}

bool PlayLinkGame(const LinkGame& game, LinkPosition* position, std::string* why) {
  LinkPosition p;
  std::memcpy(p.board, game.base, sizeof(LinkBoard));
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const int32_t ply = game.basePly + static_cast<int32_t>(i);
    if (const char* refusal = Refusal(p.board, SideAtPly(ply), game.moves[i]))
      return Fail(why, MoveNumber(ply) + " " + refusal);
    // Each move overwrites the captures of the one before, so those of the last move remain.
    Play(p.board, SideAtPly(ply), game.moves[i], &p.captured);
    p.lastFrom = game.moves[i].from;
    p.lastTo = game.moves[i].to;
  }
  p.sideToMove = SideAtPly(game.EndPly());
  p.blackCount = Count(p.board, kBlack);
  p.whiteCount = Count(p.board, kWhite);
  *position = p;
  return true;
}

bool ApplyLinkMove(LinkPosition* p, LinkMove move) {
  if (Refusal(p->board, p->sideToMove, move) != nullptr) return false;
  Play(p->board, p->sideToMove, move, &p->captured);
  p->lastFrom = move.from;
  p->lastTo = move.to;
  p->sideToMove = -p->sideToMove;
  p->blackCount = Count(p->board, kBlack);
  p->whiteCount = Count(p->board, kWhite);
  return true;
}

bool AddLinkMove(LinkGame* game, LinkMove move) {
  if (game->EndPly() >= kMaxPly) return false;
  LinkBoard board;
  // A LinkGame holds no current board, so the position to check against is replayed from the base.
  BoardAfter(*game, game->moves.size(), board);
  if (Refusal(board, SideAtPly(game->EndPly()), move) != nullptr) return false;
  game->moves.push_back(move);
  return true;
}

LinkGame RebasedLink(const LinkGame& game, int32_t ply) {
  // With base 10 and six moves, ply 14 drops four moves and keeps two; ply 40 is brought back to
  // 16 and keeps none. The end ply stays 16 either way.
  const int32_t at = std::clamp(ply, game.basePly, game.EndPly());
  LinkGame rebased = game;
  const size_t dropped = static_cast<size_t>(at - game.basePly);
  BoardAfter(game, dropped, rebased.base);
  rebased.basePly = at;
  rebased.moves.erase(rebased.moves.begin(), rebased.moves.begin() + static_cast<long>(dropped));
  return rebased;
}

LinkRelation RelateLinks(const LinkGame& remembered, const LinkGame& opened) {
  if (remembered.id != opened.id || remembered.piecesOption != opened.piecesOption) return LinkRelation::Conflict;
  // Where one starts later, the other must reach that very position; from there on, the moves
  // that both hold must agree.
  const int32_t from = std::max(remembered.basePly, opened.basePly);
  // If one runs from ply 0 to 10 and the other from 6 to 12, the positions at ply 6 and the moves
  // at plies 6 to 9 are compared. Where from equals to, the positions alone decide.
  const int32_t to = std::min(remembered.EndPly(), opened.EndPly());
  if (from > to) {
    // No ply in common: the later one starts past everything the earlier one knows. It cannot be
    // told apart from a rewritten game, unless it simply goes on from the earlier one's end.
    return LinkRelation::Conflict;
  }
  LinkBoard a, b;
  BoardAfter(remembered, static_cast<size_t>(from - remembered.basePly), a);
  BoardAfter(opened, static_cast<size_t>(from - opened.basePly), b);
  if (!SameBoard(a, b)) return LinkRelation::Conflict;
  for (int32_t ply = from; ply < to; ++ply)
    if (!(remembered.moves[static_cast<size_t>(ply - remembered.basePly)] ==
          opened.moves[static_cast<size_t>(ply - opened.basePly)]))
      return LinkRelation::Conflict;
  // The shared part agrees by now, so the end plies settle the answer. Same can still mean two
  // different bases.
  if (opened.EndPly() > remembered.EndPly()) return LinkRelation::Newer;
  if (opened.EndPly() < remembered.EndPly()) return LinkRelation::Older;
  return LinkRelation::Same;
}

LinkGame MergedLink(const LinkGame& remembered, const LinkGame& opened) {
  // Needs a pair that RelateLinks did not call Conflict: with a gap between the two, the index
  // into late.moves would be negative. For plies 0 to 10 and 6 to 12, the later one's moves 4 and
  // 5 are added and the result ends at 12.
  const LinkGame& early = remembered.basePly <= opened.basePly ? remembered : opened;
  const LinkGame& late = &early == &remembered ? opened : remembered;
  LinkGame merged = early;
  // The later-starting one's moves past the earlier one's end.
  for (int32_t ply = merged.EndPly(); ply < late.EndPly(); ++ply)
    merged.moves.push_back(late.moves[static_cast<size_t>(ply - late.basePly)]);
  return merged;
}
