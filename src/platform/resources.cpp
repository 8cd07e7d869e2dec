// Bitmap resources (placeholder).
#include "platform/resources.h"

// Every load or render yields a null handle, the size query fails without writing its outputs, and
// deletes do nothing.
HBITMAP LoadBitmapResource(int) { return nullptr; }
HBITMAP LoadBitmapFromMemory(const void*, size_t) { return nullptr; }
void DeleteBitmap(HBITMAP) {}
bool GetBitmapSize(HBITMAP, int*, int*) { return false; }
HDIB RenderBitmapToDib(HBITMAP, int, int, unsigned char** bits) {
  *bits = nullptr;
  return nullptr;
}
void DeleteDib(HDIB) {}
