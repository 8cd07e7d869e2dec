// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A two-player game that travels between two devices as the fragment of a link: its id, the
// pieces option, the position it starts from and the moves made since, each checked by the game's
// own rules. A pure value: nothing here reads or writes the running game, a file or the network.
//
// The text (HACKING.md gives a worked example):
//   friend-1.ID.P.BASE.MOVES
//   ID     8 characters of A-Z a-z 0-9 - _ (a random game id)
//   P      0 = 18 pieces a side, 1 = 9 (as the settings and game.dat hold it)
//   BASE   s: the starting position; or N~CELLS: the position after N moves (N decimal, 1-99999),
//          CELLS 27 characters, each three cells of a row-major board as a base-3 number
//          (0 empty, 1 Black, 2 White) written as one character of the alphabet below
//   MOVES  two characters a move, from the position BASE on, Black first at an even move number
//
// The alphabet of every one-character value is A-Z a-z 0-9 - _ (0 to 63). A move is
// from * 16 + k written in two characters (high first): from is the cell row * 9 + column; k 0-7
// is a destination on the same row (the columns other than its own, left to right), k 8-15 one
// on the same column (the rows other than its own, top to bottom).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state.h"

// The longest link a device opens or makes, address and fragment together.
constexpr size_t kLinkMaxChars = 4096;
// A link that would grow past this starts from a later position instead (RebasedLink).
constexpr size_t kLinkRebaseChars = 2000;

struct LinkMove {
  int32_t from = 0;  // row * 9 + column
  int32_t to = 0;
  bool operator==(const LinkMove&) const = default;
};

using LinkBoard = int32_t[kBoardSize][kBoardSize];

struct LinkGame {
  std::string id;
  int32_t piecesOption = 1;
  int32_t basePly = 0;          // moves made before the base position (0: the start)
  int32_t base[kBoardSize][kBoardSize] = {};
  std::vector<LinkMove> moves;  // from the base position on

  int32_t EndPly() const { return basePly + static_cast<int32_t>(moves.size()); }
};

// Where a game stands after its moves, as the game's own rules leave it.
struct LinkPosition {
  int32_t board[kBoardSize][kBoardSize] = {};
  int32_t sideToMove = kBlack;
  int32_t blackCount = 0;
  int32_t whiteCount = 0;
  // The last move and the cells its captures emptied; lastFrom is -1 when there is none.
  int32_t lastFrom = -1;
  int32_t lastTo = -1;
  int32_t captured[kBoardSize][kBoardSize] = {};
};

// The side that moves at move number `ply` (counted from the game's start): Black first.
int32_t SideAtPly(int32_t ply);

// A new game from the starting position of `piecesOption`.
LinkGame NewLinkGame(const std::string& id, int32_t piecesOption);

// The fragment's text (without '#').
std::string LinkFragment(const LinkGame& game);

// Reads a fragment (without '#'), checking every move by the rules. False with *why saying what is
// wrong in the player's words: a text that is not a game link, one made by a newer version, a move
// the rules refuse or a move of the side not to move (numbered from the game's start).
bool ParseLinkFragment(const std::string& fragment, LinkGame* game, std::string* why);

// The position after every move of the game (the moves were checked when the game was read or
// made). False when a move is not allowed, with *why naming it.
bool PlayLinkGame(const LinkGame& game, LinkPosition* position, std::string* why);

// Makes a move for the side to move on a position, with its captures, and marks it as the last
// move; false (and the position unchanged) when the rules refuse it.
bool ApplyLinkMove(LinkPosition* position, LinkMove move);

// Adds a move for the side to move; false (and the game unchanged) when the rules refuse it.
bool AddLinkMove(LinkGame* game, LinkMove move);

// The same game started from the position after move `ply` (at least its base, at most its end):
// the earlier moves are left out and the position stands in for them.
LinkGame RebasedLink(const LinkGame& game, int32_t ply);

// How a link that was opened relates to the game this device remembers under the same id.
enum class LinkRelation {
  Same,      // the same moves
  Newer,     // the link has every remembered move and more
  Older,     // the link stops before the remembered moves do; they go on from it
  Conflict,  // the link changes a move (or a position) both know
};
// Compares the two where they overlap: the same move at each ply both hold, and the same position
// where one starts later than the other.
LinkRelation RelateLinks(const LinkGame& remembered, const LinkGame& opened);
// The two combined (after Newer or Older): the earlier base, every move either knows.
LinkGame MergedLink(const LinkGame& remembered, const LinkGame& opened);
