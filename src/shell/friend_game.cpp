// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A game with a friend elsewhere, passed back and forth as a link.
#include "shell/friend_game.h"

#include <algorithm>
#include <optional>

#include "game/state.h"
#include "game/turn.h"
#include "screens/screen_mode.h"
#include "storage/link_game.h"

namespace {

struct FriendGame {
  LinkGame game;
  // The page's address the link came with ("" for a fragment alone), put before the next link.
  std::string address;
  // The moves the friend has surely seen: those of the link they sent. A link that grows too long
  // starts from there.
  int32_t friendKnows = 0;
};

std::optional<FriendGame> Held;     // opened, not yet taken up
std::optional<FriendGame> Playing;  // on the board
FriendLinkOffer Offer = nullptr;
bool TakenUp = false;

// An address is only ever put back in front of the next link as text; it is never fetched. It
// must still look like a page's address, so that a link cannot carry anything else along.
bool PlainAddress(const std::string& address) {
  if (address.size() > 1024) return false;
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return false;
  return std::all_of(address.begin(), address.end(), [](char c) {
    return c > ' ' && c < 127 && c != '"' && c != '\'' && c != '<' && c != '>' && c != '\\' && c != '`';
  });
}

int32_t Cell(int32_t row, int32_t col) { return row * kBoardSize + col; }

std::string SideName(int32_t side) { return side == kBlack ? "Black" : "White"; }

}  // namespace

bool OpenFriendLink(const std::string& link, std::string* why) {
  if (link.size() > kLinkMaxChars) {
    *why = "this link is too long to be a game of PocketOxtavel";
    return false;
  }
  const size_t hash = link.find('#');
  FriendGame f;
  f.address = hash == std::string::npos ? std::string() : link.substr(0, hash);
  if (!f.address.empty() && !PlainAddress(f.address)) {
    *why = "this is not a link to a game of PocketOxtavel";
    return false;
  }
  if (!ParseLinkFragment(hash == std::string::npos ? link : link.substr(hash + 1), &f.game, why)) return false;
  f.friendKnows = f.game.EndPly();
  Held = std::move(f);
  return true;
}

bool TakeUpFriendGame() {
  if (!Held) return false;
  LinkPosition at;
  std::string why;
  if (!PlayLinkGame(Held->game, &at, &why)) {
    Held.reset();
    return false;
  }
  Playing = std::move(Held);
  Held.reset();
  TakenUp = true;
  for (int32_t r = 0; r < kBoardSize; ++r) {
    for (int32_t c = 0; c < kBoardStride; ++c) Board[r][c] = c < kBoardSize ? at.board[r][c] : 0;
    for (int32_t c = 0; c < 10; ++c) CaptureMarks[r][c] = c < kBoardSize ? at.captured[r][c] : 0;
  }
  SideToMove = at.sideToMove;
  PieceCount[kBlack + 1] = at.blackCount;
  PieceCount[kWhite + 1] = at.whiteCount;
  // Two players, each on a device of their own: this one moves the side whose turn it is.
  GameMode = 1;
  OnlySide = at.sideToMove;
  PieceSelected = 0;
  ActionRequest = HeldUp = HeldDown = HeldLeft = HeldRight = 0;
  // The friend's last move is marked as any last move is: where it started, where it ended.
  if (at.lastFrom >= 0) {
    SelectedRow = at.lastFrom / kBoardSize;
    SelectedCol = at.lastFrom % kBoardSize;
    CursorRow = at.lastTo / kBoardSize;
    CursorCol = at.lastTo % kBoardSize;
  } else {
    SelectedCol = kNone;
  }
  InMenu = 0;
  return true;
}

bool InFriendGame() { return Playing.has_value(); }

bool FriendGameTakenUp() { return TakenUp; }

void FriendMoveMade() {
  if (!Playing) return;
  const LinkMove move{Cell(SelectedRow, SelectedCol), Cell(CursorRow, CursorCol)};
  if (!AddLinkMove(&Playing->game, move)) return;
  LinkGame sent = Playing->game;
  const std::string start = Playing->address + "#";
  if (start.size() + LinkFragment(sent).size() > kLinkRebaseChars) {
    sent = RebasedLink(sent, Playing->friendKnows);
    Playing->game = sent;
  }
  std::string turn;
  if (PieceCount[kWhite + 1] < 4) turn = "Black has won; ";
  if (PieceCount[kBlack + 1] < 4) turn = "White has won; ";
  turn += SideName(SideToMove) + " to move";
  if (Offer) Offer(start + LinkFragment(sent), turn);
}

void LeaveFriendGame() {
  Playing.reset();
  OnlySide = 0;
}

void SetFriendLinkOffer(FriendLinkOffer offer) { Offer = offer; }
