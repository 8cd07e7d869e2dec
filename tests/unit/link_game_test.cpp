// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A game that travels as a link: its text both ways, its moves checked by the rules, links that
// must be refused, two copies of a game compared, and a very long game kept short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "storage/link_game.h"

namespace {

int32_t Cell(int32_t row, int32_t col) { return row * kBoardSize + col; }

LinkGame Played(const std::vector<LinkMove>& moves, int32_t pieces = 1) {
  LinkGame game = NewLinkGame("Ab3_-x9Z", pieces);
  for (const LinkMove& m : moves) EXPECT_TRUE(AddLinkMove(&game, m)) << m.from << "->" << m.to;
  return game;
}

// Black's left piece up three, White's right piece down two, Black's left piece right two.
const std::vector<LinkMove> kThreeMoves = {{Cell(8, 0), Cell(5, 0)}, {Cell(0, 8), Cell(2, 8)}, {Cell(5, 0), Cell(5, 2)}};

TEST(LinkGame, TextRoundTripsAndIsWhatHackingShows) {
  const LinkGame game = Played(kThreeMoves);
  const std::string text = LinkFragment(game);
  EXPECT_EQ(text, "friend-1.Ab3_-x9Z.1.s.SNCJLR");
  LinkGame read;
  std::string why;
  ASSERT_TRUE(ParseLinkFragment(text, &read, &why)) << why;
  EXPECT_EQ(read.id, game.id);
  EXPECT_EQ(read.piecesOption, 1);
  EXPECT_EQ(read.moves, game.moves);
  LinkPosition at;
  ASSERT_TRUE(PlayLinkGame(read, &at, &why)) << why;
  EXPECT_EQ(at.sideToMove, kWhite);
  EXPECT_EQ(at.board[5][2], kBlack);
  EXPECT_EQ(at.board[8][0], 0);
  EXPECT_EQ(at.lastFrom, Cell(5, 0));
  EXPECT_EQ(at.lastTo, Cell(5, 2));
  EXPECT_EQ(at.blackCount, 9);
  EXPECT_EQ(at.whiteCount, 9);
}

TEST(LinkGame, CapturesFollowTheGamesRules) {
  // Black closes a line: White's piece at (7, 1) between Black's at (7, 0) and (7, 2).
  LinkGame game = Played({{Cell(8, 0), Cell(7, 0)}, {Cell(0, 1), Cell(7, 1)}, {Cell(8, 2), Cell(7, 2)}});
  LinkPosition at;
  std::string why;
  ASSERT_TRUE(PlayLinkGame(game, &at, &why)) << why;
  EXPECT_EQ(at.board[7][1], 0);
  EXPECT_EQ(at.captured[7][1], 1);
  EXPECT_EQ(at.whiteCount, 8);
  // The rebased link starts from that position and reads back to the same one.
  const LinkGame rebased = RebasedLink(game, 3);
  LinkGame read;
  ASSERT_TRUE(ParseLinkFragment(LinkFragment(rebased), &read, &why)) << why;
  EXPECT_EQ(read.basePly, 3);
  EXPECT_TRUE(read.moves.empty());
  LinkPosition again;
  ASSERT_TRUE(PlayLinkGame(read, &again, &why));
  EXPECT_EQ(again.whiteCount, 8);
  EXPECT_EQ(again.sideToMove, kWhite);
  EXPECT_EQ(again.board[7][0], kBlack);
}

TEST(LinkGame, RefusesWhatIsNotAGameItCanPlay) {
  const std::string good = LinkFragment(Played(kThreeMoves));
  struct Case {
    std::string text;
    std::string why;  // the start of the message
  };
  const std::vector<Case> cases = {
      {"", "this is not a link"},
      {"friend-1", "this is not a link"},
      {"friend-1.Ab3_-x9Z.1.s.SNCJLR.", "this is not a link"},  // a sixth field
      {"friend-2.Ab3_-x9Z.1.s.SNCJLR", "this link was made by a newer version"},
      {"friend-10.Ab3_-x9Z.1.s.", "this link was made by a newer version"},
      {"friend-x.Ab3_-x9Z.1.s.", "this is not a link"},
      {"friend-1.Ab3.1.s.", "this is not a link"},                      // a short id
      {"friend-1.Ab3<b>x9.1.s.", "this is not a link"},                 // markup in the id
      {"friend-1.Ab3_-x9Z.2.s.", "this is not a link"},                 // pieces
      {"friend-1.Ab3_-x9Z.1.<script>.", "this is not a link"},          // markup in the base
      {"friend-1.Ab3_-x9Z.1.s.SNC", "this is not a link"},              // half a move
      {"friend-1.Ab3_-x9Z.1.s.SN\"><", "this is not a link"},           // markup in the moves
      {"friend-1.Ab3_-x9Z.1.s.__", "this is not a link"},               // a cell past the board
      {"friend-1.Ab3_-x9Z.1.s.SNSN", "this link holds a move the rules do not allow: move 2 starts from an empty"},
      {"friend-1.Ab3_-x9Z.1.s.CJ", "this link holds a move the rules do not allow: move 1 moves a piece of the side"},
      {"friend-1.Ab3_-x9Z.1.s.SNCJKA", "this link holds a move the rules do not allow: move 3 starts from an empty"},
      {"friend-1.Ab3_-x9Z.1.s.SA", "this link holds a move the rules do not allow: move 1 ends on a cell"},
      {"friend-1.Ab3_-x9Z.0.s.SO", "this link holds a move the rules do not allow: move 1 jumps over a piece"},
      {"friend-1.Ab3_-x9Z.1.0~AAAAAAAAAAAAAAAAAAAAAAAAAAA.", "this is not a link"},  // ply 0 written out
      {"friend-1.Ab3_-x9Z.1.3~aaaaaaaaaaaaaaaaaaaaaaaaaaa.", "this is not a link"},  // 27 Blacks and more
      {good + std::string(5000, 'A'), "this link is too long"},
  };
  for (const Case& c : cases) {
    LinkGame game;
    game.id = "unchanged";
    std::string why;
    EXPECT_FALSE(ParseLinkFragment(c.text, &game, &why)) << c.text;
    EXPECT_EQ(why.compare(0, c.why.size(), c.why), 0) << c.text << ": " << why;
    EXPECT_EQ(game.id, "unchanged") << c.text;
  }
}

TEST(LinkGame, TellsNewerOlderAndRewrittenApart) {
  const LinkGame two = Played({kThreeMoves[0], kThreeMoves[1]});
  const LinkGame three = Played(kThreeMoves);
  EXPECT_EQ(RelateLinks(two, three), LinkRelation::Newer);
  EXPECT_EQ(RelateLinks(three, two), LinkRelation::Older);
  EXPECT_EQ(RelateLinks(three, three), LinkRelation::Same);
  const LinkGame rewritten = Played({kThreeMoves[0], kThreeMoves[1], {Cell(5, 0), Cell(4, 0)}});
  EXPECT_EQ(RelateLinks(three, rewritten), LinkRelation::Conflict);
  LinkGame otherId = three;
  otherId.id = "Zz9_-x9Z";
  EXPECT_EQ(RelateLinks(three, otherId), LinkRelation::Conflict);
  // A link that starts from a later position: it must reach the same position.
  LinkGame four = three;
  ASSERT_TRUE(AddLinkMove(&four, {Cell(2, 8), Cell(2, 5)}));
  const LinkGame rebased = RebasedLink(four, 2);
  EXPECT_EQ(RelateLinks(two, rebased), LinkRelation::Newer);
  const LinkGame merged = MergedLink(two, rebased);
  EXPECT_EQ(merged.basePly, 0);
  EXPECT_EQ(merged.moves, four.moves);
  LinkGame forged = RebasedLink(rewritten, 3);
  EXPECT_EQ(RelateLinks(three, forged), LinkRelation::Conflict);
}

// All moves of `side` on the board, in scan order.
std::vector<LinkMove> MovesOf(const LinkPosition& at, int32_t side) {
  std::vector<LinkMove> moves;
  const int32_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int32_t r = 0; r < kBoardSize; ++r)
    for (int32_t c = 0; c < kBoardSize; ++c) {
      if (at.board[r][c] != side) continue;
      for (const auto& s : steps)
        for (int32_t rr = r + s[0], cc = c + s[1]; rr >= 0 && rr < kBoardSize && cc >= 0 && cc < kBoardSize &&
                                                    at.board[rr][cc] == 0;
             rr += s[0], cc += s[1])
          moves.push_back({Cell(r, c), Cell(rr, cc)});
    }
  return moves;
}

TEST(LinkGame, AVeryLongGameStaysShortAndOpensOnTheOtherSide) {
  // Two devices pass a game of 1,500 moves back and forth; each starts its link from the last
  // position its friend sent once the link would pass the rebase length.
  const std::string address = "https://games.example.org/pocketoxtavel/index.html#";
  struct Device {
    LinkGame game;
    int32_t friendKnows = 0;
  };
  Device devices[2] = {{NewLinkGame("LongGame", 0), 0}, {}};
  uint32_t seed = 12345;
  size_t longest = 0;
  int rebases = 0;
  LinkPosition at;
  std::string why;
  ASSERT_TRUE(PlayLinkGame(devices[0].game, &at, &why));
  for (int32_t ply = 0; ply < 1500; ++ply) {
    Device& mover = devices[ply % 2];
    Device& other = devices[1 - ply % 2];
    // A move that takes nothing where there is one, so that both sides keep pieces to move.
    std::vector<LinkMove> moves;
    for (const LinkMove& m : MovesOf(at, at.sideToMove)) {
      LinkPosition after = at;
      ASSERT_TRUE(ApplyLinkMove(&after, m));
      if (after.blackCount + after.whiteCount == at.blackCount + at.whiteCount) moves.push_back(m);
    }
    if (moves.empty()) moves = MovesOf(at, at.sideToMove);
    ASSERT_FALSE(moves.empty()) << "no move at " << ply;
    seed = seed * 1103515245u + 12345u;
    const LinkMove move = moves[(seed >> 8) % moves.size()];
    ASSERT_TRUE(AddLinkMove(&mover.game, move));
    ASSERT_TRUE(ApplyLinkMove(&at, move));
    LinkGame sent = mover.game;
    if (address.size() + LinkFragment(sent).size() > kLinkRebaseChars) {
      sent = RebasedLink(sent, mover.friendKnows);
      mover.game = sent;
      ++rebases;
    }
    const std::string link = address + LinkFragment(sent);
    longest = std::max(longest, link.size());
    ASSERT_LE(link.size(), kLinkMaxChars);
    LinkGame opened;
    ASSERT_TRUE(ParseLinkFragment(link.substr(address.size()), &opened, &why)) << why;
    if (ply == 0) {
      other.game = opened;
    } else {
      ASSERT_EQ(RelateLinks(other.game, opened), LinkRelation::Newer) << ply;
      other.game = MergedLink(other.game, opened);
    }
    other.friendKnows = opened.EndPly();
  }
  EXPECT_GE(rebases, 1);
  EXPECT_LE(longest, kLinkRebaseChars + 8);
  LinkPosition a, b;
  ASSERT_TRUE(PlayLinkGame(devices[0].game, &a, &why));
  ASSERT_TRUE(PlayLinkGame(devices[1].game, &b, &why));
  EXPECT_EQ(devices[0].game.EndPly(), 1500);
  EXPECT_EQ(devices[1].game.EndPly(), 1500);
  EXPECT_EQ(0, std::memcmp(a.board, b.board, sizeof(a.board)));
  EXPECT_EQ(0, std::memcmp(a.board, at.board, sizeof(a.board)));
}

}  // namespace
