// Turn controller (placeholder).
#include "game/turn.h"

int32_t ActionRequest, HeldUp, HeldDown, HeldLeft, HeldRight;
uint32_t BlinkPhase, SecondMark;

void GameTick() {}
void StylusDown(int32_t, int32_t) {}
void StylusMoved(int32_t, int32_t) {}
void StylusUp() {}
