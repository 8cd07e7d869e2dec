// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's sounds and music, from its code into its memory's files.
#ifdef __EMSCRIPTEN__
#include "backends/web/page_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

bool WritePageFiles() {
  for (const PageFile* f = kPageFiles; f->path; ++f) {
    const std::string path = f->path;
    mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);  // there already after the first
    std::FILE* out = std::fopen(f->path, "wb");
    const bool written = out && std::fwrite(f->data, 1, f->size, out) == f->size;
    if ((out && std::fclose(out) != 0) || !written) {
      std::fprintf(stderr, "oxtavel: cannot put %s in the page's memory\n", f->path);
      return false;
    }
  }
  return true;
}
#endif
