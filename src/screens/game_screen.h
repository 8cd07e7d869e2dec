// The game screen: board, pieces, marks, cursor, status line, lost pieces and winner banner.
#pragma once

void RenderGameFrame();
void DrawGameScreen();
