// Board and game state (placeholder until the rules land).
#include "game/state.h"

int32_t Board[kBoardSize][kBoardStride];
int32_t SideToMove = kBlack;
int32_t ComputerSide = kWhite;
int32_t PieceCount[3];
int32_t CaptureMarks[kBoardSize][10];
int32_t CursorRow = 8;
int32_t CursorCol = 0;
int32_t SelectedRow = 8;
int32_t SelectedCol = 0;
int32_t PieceSelected = 0;
int32_t GameMode = 0;
int32_t PiecesOption = 1;
int32_t DifficultyLevel = 0;

void NewGame() {}
void ResolveCaptures() {}
