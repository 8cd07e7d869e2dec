// The key-binding screen, the exit sequence, and clearing the screen to black.
#pragma once

void ClearToBlack();
void DrawBindingScreen();
void ExitProgram();
