// Bitmap font (placeholder).
#include "screens/font.h"

Image* FontImage;
int32_t GlyphStart[128];
int32_t GlyphWidth[128];
void LoadFont() {}
void DrawText(int32_t, int32_t, const char*, int32_t, int32_t, int32_t, int32_t) {}
const char* NumberText(int32_t) { return ""; }
int32_t PowerOfTen(int32_t) { return 1; }
