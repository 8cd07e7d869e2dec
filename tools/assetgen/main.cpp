// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// oxtavel-assetgen OUTDIR: writes every picture, sound and the music of the game into OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "glyphs.h"
#include "png.h"
#include "resource_ids.h"
#include "pictures.h"
#include "sounds.h"
#include "tracker.h"

using namespace assetgen;

namespace {

// Hands ok back unchanged, so a caller can fold the result into its own flag while the failing
// path goes to stderr.
bool Report(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "oxtavel-assetgen: cannot write %s\n", path.c_str());
  return ok;
}

// Each result is folded in with &=, which doesn't short-circuit, so one failed file leaves the
// later pictures still being tried. Only a font strip error returns early, and by then the other
// pictures have been attempted.
bool WritePictures(const std::string& dir) {
  using namespace resource_id;
  bool ok = true;
  // The resource number is the file name: an id of 7 would give OUTDIR/7.bmp.
  auto at = [&](int id) { return dir + "/" + std::to_string(id) + ".bmp"; };
  ok &= Report(WriteBmp1Black(at(kBlackBackdrop), 240, 320), at(kBlackBackdrop));
  ok &= Report(WriteBmp8(at(kSplash), SplashPicture(), false), at(kSplash));
  Coverage logo = LogoStripCoverage();
  // Equal channels give at most 256 distinct colours, so the palette holds the mask's levels
  // exactly and nothing is lost to colour reduction.
  Picture logoGrey(logo.width, logo.height);
  for (size_t i = 0; i < logo.v.size(); ++i) logoGrey.px[i] = Rgb{logo.v[i], logo.v[i], logo.v[i]};
  ok &= Report(WriteBmp8(at(kLogoStrip), logoGrey, false), at(kLogoStrip));
  ok &= Report(WriteBmp8(at(kBindingPicture), BindingPicture(), true), at(kBindingPicture));
  ok &= Report(WriteBmp8(at(kTexture), TexturePicture(), false), at(kTexture));
  ok &= Report(WriteBmp8(at(kBottomBar), BottomBarPicture(), false), at(kBottomBar));
  ok &= Report(WriteBmp8(at(kTitleBanner), TitleBannerPicture(), false), at(kTitleBanner));
  ok &= Report(WriteBmp8(at(kItemPlank), ItemPlankPicture(), true), at(kItemPlank));
  ok &= Report(WriteBmp8(at(kSelectedPlank), SelectedPlankPicture(), true), at(kSelectedPlank));
  ok &= Report(WriteBmp8(at(kBoard), BoardPicture(), true), at(kBoard));
  ok &= Report(WriteBmp24(at(kPieceSheet), PieceSheetPicture()), at(kPieceSheet));
  ok &= Report(WriteBmp24(at(kWindowIcon), IconPicture()), at(kWindowIcon));
  FontStrip strip = BuildFontStrip();
  // The layout is checked before writing, so a strip with wrong glyph widths never reaches the
  // output.
  if (!strip.error.empty()) {
    std::fprintf(stderr, "oxtavel-assetgen: %s\n", strip.error.c_str());
    return false;
  }
  ok &= Report(WriteBmp4Grey(at(kFontStrip), strip.width, strip.height, strip.levels), at(kFontStrip));
  return ok;
}

// The page's icons, from the window icon's pixels: a favicon, the install icons of 192 and 512
// pixels, and a maskable one whose picture keeps to the middle (the part every mask shows) on the
// dark brown of the game's text.
bool WriteWebIcons(const std::string& dir) {
  bool ok = true;
  Picture icon = IconPicture();
  auto write = [&](const std::string& name, const Picture& p) {
    std::string path = dir + "/Web/" + name;
    ok &= Report(WritePng(path, p), path);
  };
  write("favicon-64.png", icon);
  // ScaleUp takes whole factors only: 64 * 3 = 192 here and 64 * 8 = 512 below.
  write("icon-192.png", ScaleUp(icon, 3));
  write("icon-512.png", ScaleUp(icon, 8));
  Picture maskable(512, 512, Rgb{90, 57, 33});
  // The icon becomes 64 * 4 = 256 pixels wide, and (512 - 256) / 2 = 128 centres it with an equal
  // border on all sides.
  maskable.Place(ScaleUp(icon, 4), 128, 128);
  write("icon-maskable-512.png", maskable);
  return ok;
}

bool WriteSounds(const std::string& dir) {
  bool ok = true;
  for (const SoundEffect& s : MakeSounds()) {
    // Nothing is appended to the name, so s.name has to carry its own extension.
    std::string path = dir + "/Sounds/" + s.name;
    ok &= Report(WriteWav(path, s.samples), path);
  }
  return ok;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when a directory or file could not be written or the font strip
// was rejected, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: oxtavel-assetgen OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::error_code ec;
  // The folders have to come first, because the writers open files but don't create directories.
  // OUTDIR itself is made as their parent.
  std::filesystem::create_directories(dir + "/Sounds", ec);
  std::filesystem::create_directories(dir + "/Musics", ec);
  std::filesystem::create_directories(dir + "/Web", ec);
  if (ec) {
    std::fprintf(stderr, "oxtavel-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // As inside the writers, a failed stage does not stop the next one; it only turns the exit
  // status to 1.
  bool ok = WritePictures(dir);
  ok &= WriteSounds(dir);
  ok &= WriteWebIcons(dir);
  std::string music = dir + "/Musics/mainmenu.tkm";
  ok &= Report(WriteMenuMusic(music), music);
  return ok ? 0 : 1;
}
