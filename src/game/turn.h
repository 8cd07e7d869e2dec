// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The turn controller: one game frame per tick, the player's requests, the stylus on board cells.
// It knows cells, not pixels, screens or the computer's search: the shell hands it the function
// that draws a frame and the one that chooses the computer's move.
#pragma once

#include <cstdint>

// Requests set by the keys and the stylus, consumed by the next GameTick.
extern int32_t ActionRequest;
extern int32_t HeldUp;
extern int32_t HeldDown;
extern int32_t HeldLeft;
extern int32_t HeldRight;
// Milliseconds since the current blink second began; the cursor shows while below 750.
extern uint32_t BlinkPhase;
// Tick count at which the current blink second began (0 at program start).
extern uint32_t SecondMark;

// Draws and shows the game's frame now; handed in by the caller, which owns the screens.
using DrawFrameNow = void (*)();

// Chooses the computer's move: true with the move written to SelectedRow/Col (start) and
// CursorRow/Col (destination), false when the side to move has no movable piece.
using ChooseMoveNow = bool (*)();

// Told that a move is complete (a player's, or the computer's answer or pass): the board and the
// side to move are as the next move finds them. Handed in by the caller, which keeps the game.
using MoveMadeNow = void (*)();

// One game frame: blink clock, the pending action (and the computer's answer), the cursor, the
// frame. A move is drawn once and reported to moveMade (when given) before the computer answers
// it; the answer is reported as well, then the tick's frame is drawn.
void GameTick(DrawFrameNow drawFrame, ChooseMoveNow chooseMove, MoveMadeNow moveMade = nullptr);
// The stylus on a board cell (row and column 0-8). Down and moved put the cursor on that cell,
// or while a piece is lifted on the nearest cell the piece may reach; down and up request the
// action.
void StylusDown(int32_t row, int32_t col);
void StylusMoved(int32_t row, int32_t col);
void StylusUp();
// A one-player game taken up again with the computer to move: the computer answers now, as it
// would have right after the player's move. Anything else is left as it is.
void AnswerIfComputersTurn(ChooseMoveNow chooseMove);
