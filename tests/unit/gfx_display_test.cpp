// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Display buffers on every device model: geometry, allocation, copies and frames reaching the screen.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/STGapiBuffer.h"
#include "device/profile.h"

namespace {

// Selects a device model, rebuilds the global display buffers for it and checks their layout,
// memory, copies and shown frames. UseProfile comes first because rebuilding leaves the buffers
// without memory; StartDisplay then allocates both off-screen buffers and opens the display or
// takes the raw frame buffer. Scene paints Backdrop, copies it to BackBuffer and draws over it,
// PresentFrame sends the result on and ShownFrame reads it back upright. The frame from the
// 240x320 model is the reference for the other models, which must match it over their own width
// and height.
void UseProfile(const char* name) {
  const DeviceProfile* profile = FindProfile(name);
  ASSERT_NE(profile, nullptr) << name;
  SelectProfile(profile);
  ReconstructDisplayBuffers();
}

// Pitches and offsets count pixels, not bytes. Pixel (x, y) lies at x * xPitch + y * yPitch from
// origin, and minOffset and maxOffset are the lowest and highest such values on the screen.
struct GeometryCase {
  const char* profile;
  int32_t screenWidth, screenHeight;
  int32_t xPitch, yPitch;
  int32_t minOffset, maxOffset;
};

// On the rotated model the lowest offset belongs to the top right pixel, 239 * -320 = -76480, and
// the highest to the bottom left one, 319 * 1. Upright, the highest is 239 + 319 * 240 = 76799.
const GeometryCase kGeometry[] = {
    {"240x320", 240, 320, 1, 240, 0, 76799},
    {"240x240", 240, 240, 1, 240, 0, 57599},
    {"176x220", 176, 220, 1, 176, 0, 175 + 219 * 176},
    // The display API's own pitches (2 and 352 bytes) are ignored: full 240-pixel rows.
    {"176-raw240", 240, 320, 1, 240, 0, 76799},
    {"240x320-rotated", 240, 320, -320, 1, -76480, 319},
};

TEST(DisplayGeometry, EachProfileGivesTheBuffersItsLayout) {
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.profile);
    UseProfile(c.profile);
    EXPECT_EQ(ScreenWidth, c.screenWidth);
    EXPECT_EQ(ScreenHeight, c.screenHeight);
    // All three buffers share one layout, and none has an origin until memory is allocated or a
    // frame supplies one.
    for (const STGapiBuffer* b : {&Backdrop, &BackBuffer, &DisplayBuffer}) {
      EXPECT_EQ(b->xPitch, c.xPitch);
      EXPECT_EQ(b->yPitch, c.yPitch);
      EXPECT_EQ(b->minOffset, c.minOffset);
      EXPECT_EQ(b->maxOffset, c.maxOffset);
      EXPECT_EQ(b->origin, nullptr);
      EXPECT_EQ(b->properties.cBPP, 16);
    }
    ASSERT_EQ(BackBuffer.AllocateOffscreen(), 1);
    // Pixel (0, 0) sits -minOffset pixels into the allocation, which is exactly the memory run.
    EXPECT_EQ(BackBuffer.origin - BackBuffer.memory, -c.minOffset);
    // Both ends count, hence the + 1: (319 + 76480 + 1) * 2 = 153600 bytes, equal to 240 * 320 *
    // 2.
    const size_t bytes = static_cast<size_t>(c.maxOffset - c.minOffset + 1) * 2;
    BackBuffer.origin[c.minOffset] = 1;
    BackBuffer.origin[c.maxOffset] = 2;  // ASan checks both ends lie inside the allocation
    EXPECT_EQ(bytes, static_cast<size_t>(c.screenWidth * c.screenHeight * 2));
  }
}

TEST(DisplayGeometry, SetDisplayModeNarrowsTheScreen) {
  struct Case {
    int mode;
    int32_t width, height;
  };
  const Case cases[] = {{0, 240, 320}, {1, 176, 220}, {2, 240, 240}, {3, 240, 320}};
  for (const Case& c : cases) {
    // Starting afresh keeps the size set by the previous mode from carrying over into this case.
    UseProfile("240x320");
    BackBuffer.SetDisplayMode(c.mode);
    EXPECT_EQ(ScreenWidth, c.width) << c.mode;
    EXPECT_EQ(ScreenHeight, c.height) << c.mode;
  }
}

TEST(DisplayBuffers, AllocateOffscreenOnlyOnce) {
  UseProfile("240x320");
  ASSERT_EQ(Backdrop.AllocateOffscreen(), 1);
  uint16_t* first = Backdrop.memory;
  // A marker that a second allocation would lose if it replaced or cleared the memory.
  Backdrop.origin[5] = 0x1234;
  EXPECT_EQ(Backdrop.AllocateOffscreen(), 0);
  EXPECT_EQ(Backdrop.memory, first);
  EXPECT_EQ(Backdrop.origin[5], 0x1234);

  // A buffer that is not 16 bits per pixel gets no memory.
  BackBuffer.properties.cBPP = 8;
  EXPECT_EQ(BackBuffer.AllocateOffscreen(), 0);
  EXPECT_EQ(BackBuffer.origin, nullptr);
  EXPECT_EQ(BackBuffer.memory, nullptr);
}

TEST(DisplayBuffers, CopyFromNeedsSourceMemoryAndADestination) {
  UseProfile("240x320-rotated");
  // Only Backdrop has memory at first, so the refusals below can be tried from both the source and
  // the destination side.
  ASSERT_EQ(Backdrop.AllocateOffscreen(), 1);
  // No frame pointer yet, and the source has no memory of its own.
  EXPECT_EQ(DisplayBuffer.CopyFrom(Backdrop), 0);
  EXPECT_EQ(BackBuffer.CopyFrom(DisplayBuffer), 0);
  ASSERT_EQ(BackBuffer.AllocateOffscreen(), 1);
  EXPECT_EQ(Backdrop.CopyFrom(DisplayBuffer), 0);

  // The cast wraps the negative offsets modulo 65536: -76480 becomes 54592 and -1 becomes 65535.
  // The five offsets sampled below therefore hold five different values.
  for (int32_t i = Backdrop.minOffset; i <= Backdrop.maxOffset; ++i) Backdrop.origin[i] = static_cast<uint16_t>(i);
  ASSERT_EQ(BackBuffer.CopyFrom(Backdrop), 1);
  // Both ends of the memory and the pixels around origin are compared, since a copy that began at
  // origin would miss the negative offsets.
  for (int32_t i : {Backdrop.minOffset, -1, 0, 1, Backdrop.maxOffset})
    EXPECT_EQ(BackBuffer.origin[i], Backdrop.origin[i]);

  // Both buffers have memory now, so the source's depth is what causes the refusal.
  Backdrop.properties.cBPP = 8;
  BackBuffer.origin[0] = 0;
  EXPECT_EQ(BackBuffer.CopyFrom(Backdrop), 0);
  EXPECT_EQ(BackBuffer.origin[0], 0);
}

// A background that differs at every pixel, a keyed sprite with a hole, and a glyph.
struct Scene {
  std::vector<uint16_t> backgroundPixels = std::vector<uint16_t>(240 * 320);
  std::vector<uint16_t> spritePixels = std::vector<uint16_t>(24 * 24);
  std::vector<uint16_t> glyphPixels = std::vector<uint16_t>(20 * 22);
  Image background{};
  Image sprite{};
  Image glyph{};

  Scene() {
    for (int y = 0; y < 320; ++y) {
      // The mask clears the lowest green bit, the one that packed 565 colours leave at zero.
      for (int x = 0; x < 240; ++x) backgroundPixels[y * 240 + x] = static_cast<uint16_t>((x * 7 + y * 131) & 0xFFDF);
    }
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        // A disc of radius 9 around (12, 12). The test is strict, so (3, 12), at distance 9
        // exactly, already belongs to the keyed surround.
        const bool inside = (x - 12) * (x - 12) + (y - 12) * (y - 12) < 81;
        // Full red keeps inside pixels apart from the key. Column and row stay below 24, so they
        // fit the green and blue fields and let a shifted sprite show up.
        spritePixels[y * 24 + x] = inside ? static_cast<uint16_t>(0xF800 | (x << 5) | y) : 0x8010;
      }
    }
    // Coverage runs through 0 to 31 and starts again, beginning with 0 at the top left.
    for (int i = 0; i < 20 * 22; ++i) glyphPixels[i] = static_cast<uint16_t>(i % 32);
    background = {backgroundPixels.data(), 240, 320};
    sprite = {spritePixels.data(), 24, 24};
    glyph = {glyphPixels.data(), 20, 22};
  }

  // Draws one frame as the screens do, every part of it inside the smallest screen.
  void Draw() const {
    // The background is not scaled: a smaller screen shows its top left part, which is why frames
    // of different sizes can be compared at equal coordinates.
    Backdrop.DrawImage(0, 0, ScreenWidth, ScreenHeight, &background, 0, 0);
    // The copy replaces the whole of BackBuffer, so it must come before the sprites.
    BackBuffer.CopyFrom(Backdrop);
    BackBuffer.DrawImageKeyed(20, 30, 24, 24, &sprite, 0x8010, 0, 0);
    BackBuffer.DrawImageSoftKeyed(60, 40, 24, 24, &sprite, 0x8010, 0, 0);
    // Six columns fall off the left edge, which brings clipping into the frame.
    BackBuffer.DrawImageSoftKeyed(-6, 80, 24, 24, &sprite, 0x8010, 0, 0);
    BackBuffer.DrawImageTinted(10, 120, 20, 22, &glyph, 255, 200, 0, 0, 0);
    BackBuffer.DrawImageBlended(100, 150, 24, 24, &sprite, 0, kNoKey, 0, 0);
    // The sprite covers rows 200 to 223, so a 220-row screen cuts off its last four.
    BackBuffer.DrawImage(150, 200, 24, 24, &sprite, 0, 0);
  }
};

// Sets up a model the way start-up does: off-screen buffers, then the display or the raw frame buffer.
void StartDisplay(const char* name) {
  UseProfile(name);
  ASSERT_EQ(Backdrop.AllocateOffscreen(), 1);
  ASSERT_EQ(BackBuffer.AllocateOffscreen(), 1);
  // A raw frame buffer counts only when it is 240 pixels wide; then the display is not opened at
  // all.
  if (QueryRawFrameBuffer(&RawFrameBuffer) > 0 && RawFrameBuffer.cxPixels == 240) {
    RawFrameBufferMode = 1;
  } else {
    ASSERT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 1);
  }
}

TEST(Presentation, EveryProfileShowsTheSameUprightPicture) {
  const Scene scene;
  StartDisplay("240x320");
  scene.Draw();
  PresentFrame();
  int w = 0, h = 0;
  const uint16_t* shown = ShownFrame(&w, &h);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(w, 240);
  ASSERT_EQ(h, 320);
  // The frame is copied because the display closes next and later models show frames of their own.
  const std::vector<uint16_t> reference(shown, shown + w * h);
  GXCloseDisplay();

  // The reference itself: the background where nothing was drawn, the sprite's hole showing the
  // background, the sprite's inside, the glyph's first pixel (coverage 0) untouched.
  EXPECT_EQ(reference[300 * 240 + 200], scene.backgroundPixels[300 * 240 + 200]);
  EXPECT_EQ(reference[30 * 240 + 20], scene.backgroundPixels[30 * 240 + 20]);
  // Screen pixel (32, 42) is the sprite's centre: it was drawn at (20, 30), and 12 is added to
  // each.
  EXPECT_EQ(reference[42 * 240 + 32], scene.spritePixels[12 * 24 + 12]);
  EXPECT_EQ(reference[120 * 240 + 10], scene.backgroundPixels[120 * 240 + 10]);
  EXPECT_EQ(reference[212 * 240 + 162], scene.spritePixels[12 * 24 + 12]);

  struct Case {
    const char* profile;
    int width, height;
  };
  const Case cases[] = {
      {"240x240", 240, 240}, {"176x220", 176, 220}, {"176-raw240", 240, 320}, {"240x320-rotated", 240, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    StartDisplay(c.profile);
    scene.Draw();
    PresentFrame();
    shown = ShownFrame(&w, &h);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      // Reference rows are 240 pixels long whatever the current width, so the two indices use
      // different row lengths.
      for (int x = 0; x < w; ++x) wrong += shown[y * w + x] != reference[y * 240 + x];
    }
    EXPECT_EQ(wrong, 0);

    // The device memory itself follows the pitches the display API reports.
    if (!RawFrameBufferMode) {
      const GXDisplayProperties p = GXGetDisplayProperties();
      const uint16_t* device = static_cast<const uint16_t*>(GXBeginDraw());
      ASSERT_NE(device, nullptr);
      for (int y : {0, 1, h / 2, h - 1}) {
        for (int x : {0, 1, w / 2, w - 1}) {
          // The API's pitches are in bytes, so they are halved to step through 16-bit pixels. The
          // samples cover the corners, the pixels next to the top left edges and the middle.
          EXPECT_EQ(device[x * (p.cbxPitch / 2) + y * (p.cbyPitch / 2)], shown[y * w + x]) << x << "," << y;
        }
      }
      GXEndDraw();
    }
    GXCloseDisplay();
  }
}

TEST(Presentation, NoFrameWhileTheDisplayIsClosedOrSuspended) {
  const Scene scene;
  UseProfile("240x320");
  EXPECT_EQ(GXBeginDraw(), nullptr);
  StartDisplay("240x320");
  scene.Draw();
  PresentFrame();
  int w = 0, h = 0;
  const uint16_t before = ShownFrame(&w, &h)[0];

  // Flipping the five blue bits makes the waiting frame differ from the shown one at pixel (0, 0),
  // whatever that pixel was.
  BackBuffer.origin[0] = static_cast<uint16_t>(before ^ 0x1F);
  GXSuspend();
  EXPECT_EQ(GXBeginDraw(), nullptr);
  PresentFrame();
  // Presenting while suspended must leave the old picture in place.
  EXPECT_EQ(ShownFrame(&w, &h)[0], before);
  GXResume();
  PresentFrame();
  // The changed pixel stayed in BackBuffer, so the first frame after resuming shows it without
  // another draw.
  EXPECT_EQ(ShownFrame(&w, &h)[0], before ^ 0x1F);
  GXCloseDisplay();
  EXPECT_EQ(GXBeginDraw(), nullptr);
}

TEST(RawFrameBuffer, OnlyTheRawModelHasOne) {
  for (const char* name : {"240x320", "240x240", "176x220", "240x320-rotated"}) {
    SelectProfile(FindProfile(name));
    RawFrameBufferInfo info{};
    // A marker value: it must survive, because a model without a raw buffer returns 0 and leaves
    // the structure alone.
    info.cxPixels = 77;
    EXPECT_EQ(QueryRawFrameBuffer(&info), 0) << name;
    EXPECT_EQ(info.cxPixels, 77) << name;
  }
  SelectProfile(FindProfile("176-raw240"));
  RawFrameBufferInfo info{};
  ASSERT_GT(QueryRawFrameBuffer(&info), 0);
  EXPECT_NE(info.pFramePointer, nullptr);
  EXPECT_EQ(info.wBPP, 16);
  // Strides are in bytes: 2 for a pixel and 240 * 2 = 480 for a row.
  EXPECT_EQ(info.cxStride, 2);
  EXPECT_EQ(info.cyStride, 480);
  EXPECT_EQ(info.cxPixels, 240);
  EXPECT_EQ(info.cyPixels, 320);
  EXPECT_EQ(FindProfile("320x240"), nullptr);
}

}  // namespace
