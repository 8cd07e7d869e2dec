// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The emulated display API: the device frame buffer of the chosen model, its raw frame buffer,
// drawing sessions, and the upright picture handed to the back end.
#include "device/gx.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "device/backend.h"
#include "device/profile.h"

// The raw frame buffer's format word for 16-bit RGB565 pixels.
static constexpr uint16_t kRawFormat565 = 1;

namespace {

// One emulated frame buffer: the memory block and where pixel (0, 0) lies in it, which is not the
// start of the block when a pitch is negative.
struct FrameMemory {
  std::vector<uint16_t> block;
  ptrdiff_t originIndex = 0;
  int width = 0;
  int height = 0;
  ptrdiff_t xPitch = 0;  // pixels
  ptrdiff_t yPitch = 0;  // pixels

  uint16_t* Origin() { return block.data() + originIndex; }
};

// The memory of one model: its display API frame buffer and, on models that have one, its raw frame buffer.
struct ModelMemory {
  FrameMemory display;
  FrameMemory raw;
};

struct DisplayState {
  // Each model's memory, made the first time it is needed and kept for the whole run so that
  // frame pointers handed out earlier stay valid when a test switches models.
  std::map<const DeviceProfile*, ModelMemory> models;
  bool open = false;
  bool suspended = false;
  // The last picture shown, upright, row after row.
  std::vector<uint16_t> shown;
  int shownWidth = 0;
  int shownHeight = 0;
};

}  // namespace

// The display's state lives in a function so that it exists even when the graphics buffers ask
// for the raw frame buffer before main() runs.
static DisplayState& State() {
  static DisplayState state;
  return state;
}

// Lays out a frame buffer of width x height pixels with the given pitches in bytes.
static void LayOut(FrameMemory& m, int width, int height, int xPitchBytes, int yPitchBytes) {
  m.width = width;
  m.height = height;
  m.xPitch = xPitchBytes / 2;
  m.yPitch = yPitchBytes / 2;
  ptrdiff_t lowest = 0;
  ptrdiff_t highest = 0;
  const ptrdiff_t xExtent = m.xPitch * (width - 1);
  const ptrdiff_t yExtent = m.yPitch * (height - 1);
  (xExtent < 0 ? lowest : highest) += xExtent;
  (yExtent < 0 ? lowest : highest) += yExtent;
  m.block.assign(static_cast<size_t>(highest - lowest + 1), 0);
  m.originIndex = -lowest;
}

static ModelMemory& CurrentMemory() {
  const DeviceProfile& p = CurrentProfile();
  DisplayState& s = State();
  auto found = s.models.find(&p);
  if (found != s.models.end()) return found->second;
  ModelMemory& m = s.models[&p];
  LayOut(m.display, static_cast<int>(p.display.cxWidth), static_cast<int>(p.display.cyHeight), p.display.cbxPitch,
         p.display.cbyPitch);
  if (p.hasRawFrameBuffer) LayOut(m.raw, p.rawWidth, p.rawHeight, p.rawXStride, p.rawYStride);
  return m;
}

// Turns the device memory into the upright picture and hands it to the back end.
static void ShowMemory(FrameMemory& m) {
  DisplayState& s = State();
  // Most frames repeat the one before: note whether anything changed while turning it upright.
  bool changed = s.shownWidth != m.width || s.shownHeight != m.height;
  s.shown.resize(static_cast<size_t>(m.width) * static_cast<size_t>(m.height));
  const uint16_t* origin = m.Origin();
  uint16_t* out = s.shown.data();
  const size_t rowBytes = static_cast<size_t>(m.width) * sizeof *out;
  for (int y = 0; y < m.height; ++y, out += m.width) {
    const uint16_t* row = origin + y * m.yPitch;
    if (m.xPitch == 1) {
      // An upright device: whole rows.
      if (changed || std::memcmp(out, row, rowBytes) != 0) {
        std::memcpy(out, row, rowBytes);
        changed = true;
      }
    } else {
      for (int x = 0; x < m.width; ++x) {
        changed |= out[x] != row[x * m.xPitch];
        out[x] = row[x * m.xPitch];
      }
    }
  }
  s.shownWidth = m.width;
  s.shownHeight = m.height;
  NoteFramePresented(changed);
  if (Backend* backend = CurrentBackend()) backend->ShowFrame(s.shown.data(), m.width, m.height, changed);
}

const uint16_t* ShownFrame(int* width, int* height) {
  DisplayState& s = State();
  *width = s.shownWidth;
  *height = s.shownHeight;
  return s.shown.empty() ? nullptr : s.shown.data();
}

GXDisplayProperties GXGetDisplayProperties() { return CurrentProfile().display; }

int GXOpenDisplay(HWND, uint32_t) {
  CurrentMemory();
  State().open = true;
  return 1;
}

int GXCloseDisplay() {
  State().open = false;
  return 1;
}

void* GXBeginDraw() {
  const DisplayState& s = State();
  if (!s.open || s.suspended) return nullptr;
  return CurrentMemory().display.Origin();
}

int GXEndDraw() {
  const DisplayState& s = State();
  if (!s.open || s.suspended) return 0;
  ShowMemory(CurrentMemory().display);
  return 1;
}

int GXOpenInput() { return 1; }
int GXCloseInput() { return 1; }

GXKeyList GXGetDefaultKeys(int) { return {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_RETURN}; }

int GXSuspend() {
  State().suspended = true;
  return 1;
}

int GXResume() {
  State().suspended = false;
  return 1;
}

int QueryRawFrameBuffer(RawFrameBufferInfo* info) {
  if (info == nullptr || !CurrentProfile().hasRawFrameBuffer) return 0;
  const DeviceProfile& p = CurrentProfile();
  info->wFormat = kRawFormat565;
  info->wBPP = 16;
  info->pFramePointer = CurrentMemory().raw.Origin();
  info->cxStride = p.rawXStride;
  info->cyStride = p.rawYStride;
  info->cxPixels = p.rawWidth;
  info->cyPixels = p.rawHeight;
  return 1;
}

void RawFrameBufferPresented() {
  if (!CurrentProfile().hasRawFrameBuffer) return;
  ShowMemory(CurrentMemory().raw);
}
