// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A game with a friend elsewhere, passed back and forth as a link: this device plays the side to
// move when the link is opened, and after its move offers the next link. It never touches the
// settings files or the kept game.
#pragma once

#include <string>

// Checks a link (an address with the game in its fragment, or the fragment alone) by the rules
// and holds it for the start. False, with *why in the player's words, when it is not a game this
// device can open; nothing is held then.
bool OpenFriendLink(const std::string& link, std::string* why);
// At start-up, once the settings are read: a link held by OpenFriendLink puts the program into its
// game at the last position, the friend's last move marked. False when there is none.
bool TakeUpFriendGame();
// True while the game on the board is a friend's game.
bool InFriendGame();
// True once this run has taken up a friend's game: the kept game of the device's own play is then
// left as it was found for the rest of the run (it was not taken up, so it is not the game on the board).
bool FriendGameTakenUp();
// A move was completed on the board: in a friend's game it joins the link, which is offered.
void FriendMoveMade();
// The player leaves the game: the friend's game ends on this device.
void LeaveFriendGame();

// Offers a link to the player (the desktop prints it and copies it; the page shares it). `turn`
// says whose move it is now in the player's words. Installed by main(); null: nothing is offered.
using FriendLinkOffer = void (*)(const std::string& link, const std::string& turn);
void SetFriendLinkOffer(FriendLinkOffer offer);
