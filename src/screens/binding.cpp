// Binding and exit screens (placeholder).
#include "screens/binding.h"

#include "platform/device.h"

void ClearToBlack() {}
void DrawBindingScreen() {}
void ExitProgram() { PostQuitMessage(0); }
