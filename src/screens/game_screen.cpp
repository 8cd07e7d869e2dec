// Game screen (placeholder).
#include "screens/game_screen.h"

void RenderGameFrame() {}
void DrawGameScreen() {}
