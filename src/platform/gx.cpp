// Display API emulation (placeholder).
#include "platform/gx.h"
#include "platform/profile.h"

// Answers the display calls from one constant profile of 240 x 320. Lookup, current profile and
// display properties come from this same object, so they agree.
static const DeviceProfile kDefault = {"240x320", {240, 320, 2, 480, 16, kfDirect565 | kfDirect}, false, 0, 0, 0, 0};
const DeviceProfile* FindProfile(const char* name) {
  (void)name;
  // Never null, whatever the name; the profile is static, so the pointer stays valid and must not
  // be freed.
  return &kDefault;
}
const char* ProfileNames() { return "240x320"; }
void SelectProfile(const DeviceProfile*) {}
const DeviceProfile& CurrentProfile() { return kDefault; }
const uint16_t* ShownFrame(int* w, int* h) {
  *w = 0;
  *h = 0;
  // Null goes with a size of 0 x 0: callers must check the pointer before reading pixels.
  return nullptr;
}
GXDisplayProperties GXGetDisplayProperties() { return kDefault.display; }
int GXOpenDisplay(HWND, uint32_t) { return 1; }
int GXCloseDisplay() { return 1; }
void* GXBeginDraw() { return nullptr; }
int GXEndDraw() { return 1; }
int GXOpenInput() { return 1; }
int GXCloseInput() { return 1; }
GXKeyList GXGetDefaultKeys(int) {
  return {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN};
}
int GXSuspend() { return 1; }
int GXResume() { return 1; }
int QueryRawFrameBuffer(RawFrameBufferInfo*) { return 0; }
void RawFrameBufferPresented() {}
