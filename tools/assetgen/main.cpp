// oxtavel-assetgen OUTDIR: writes every picture, sound and the music of the game into OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "glyphs.h"
#include "pictures.h"
#include "sounds.h"
#include "tracker.h"

using namespace assetgen;

namespace {

bool Report(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "oxtavel-assetgen: cannot write %s\n", path.c_str());
  return ok;
}

bool WritePictures(const std::string& dir) {
  bool ok = true;
  auto at = [&](int id) { return dir + "/" + std::to_string(id) + ".bmp"; };
  ok &= Report(WriteBmp1Black(at(308), 240, 320), at(308));
  ok &= Report(WriteBmp8(at(302), SplashPicture(), false), at(302));
  Coverage logo = LogoStripCoverage();
  Picture logoGrey(logo.width, logo.height);
  for (size_t i = 0; i < logo.v.size(); ++i) logoGrey.px[i] = Rgb{logo.v[i], logo.v[i], logo.v[i]};
  ok &= Report(WriteBmp8(at(253), logoGrey, false), at(253));
  ok &= Report(WriteBmp8(at(204), BindingPicture(), true), at(204));
  ok &= Report(WriteBmp8(at(247), TexturePicture(), false), at(247));
  ok &= Report(WriteBmp8(at(248), BottomBarPicture(), false), at(248));
  ok &= Report(WriteBmp8(at(249), TitleBannerPicture(), false), at(249));
  ok &= Report(WriteBmp8(at(250), ItemPlankPicture(), true), at(250));
  ok &= Report(WriteBmp8(at(251), SelectedPlankPicture(), true), at(251));
  ok &= Report(WriteBmp8(at(336), BoardPicture(), true), at(336));
  ok &= Report(WriteBmp24(at(337), PieceSheetPicture()), at(337));
  ok &= Report(WriteBmp24(at(101), IconPicture()), at(101));
  FontStrip strip = BuildFontStrip();
  if (!strip.error.empty()) {
    std::fprintf(stderr, "oxtavel-assetgen: %s\n", strip.error.c_str());
    return false;
  }
  ok &= Report(WriteBmp4Grey(at(254), strip.width, strip.height, strip.levels), at(254));
  return ok;
}

bool WriteSounds(const std::string& dir) {
  bool ok = true;
  for (const SoundEffect& s : MakeSounds()) {
    std::string path = dir + "/Sounds/" + s.name;
    ok &= Report(WriteWav(path, s.samples), path);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: oxtavel-assetgen OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir + "/Sounds", ec);
  std::filesystem::create_directories(dir + "/Musics", ec);
  if (ec) {
    std::fprintf(stderr, "oxtavel-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = WritePictures(dir);
  ok &= WriteSounds(dir);
  std::string music = dir + "/Musics/mainmenu.tkm";
  ok &= Report(WriteMenuMusic(music), music);
  return ok ? 0 : 1;
}
