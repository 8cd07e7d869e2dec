// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's sounds and music, carried in its code (made by tools/embed_files.cmake from
// assets/Sounds and assets/Musics): they are there as soon as the code runs, with no download or
// unpacking of their own for the start to wait on.
#pragma once

#include <cstddef>

struct PageFile {
  const char* path;  // where the game reads it: "/Sounds/NAME" or "/Musics/NAME"
  const unsigned char* data;
  size_t size;
};
// Ends with an entry whose path is null.
extern const PageFile kPageFiles[];

// Puts every file where the game reads it, in the page's memory; false, with one line on stderr,
// when one cannot be written.
bool WritePageFiles();
