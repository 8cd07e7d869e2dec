// The turn controller: one game frame per tick, the player's requests, the stylus on the board.
#pragma once

#include <cstdint>

constexpr int32_t CellSize = 26;
constexpr int32_t PieceSize = 24;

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

// One game frame: blink clock, the pending action (and the computer's answer), the cursor, the frame.
void GameTick();
// The stylus in screen pixels. Down and moved put the cursor on the cell under it, or while a
// piece is lifted on the nearest cell the piece may reach; down and up request the action.
void StylusDown(int32_t x, int32_t y);
void StylusMoved(int32_t x, int32_t y);
void StylusUp();
