// Move search (placeholder).
#include "ai/search.h"

int32_t SearchBoards[5][kBoardSize][kBoardStride];
int32_t ChooseComputerMove(int32_t) { return kNoMove; }
int32_t CountCaptures(int32_t) { return 0; }
