// A PNG writer for the page's icons: 8-bit RGB, compressed by a small deflate of our own (LZ77
// with fixed Huffman codes) so that the bytes depend on nothing but this code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

namespace assetgen {

// The PNG file's bytes for the picture.
std::vector<uint8_t> EncodePng(const Picture& p);
// Writes EncodePng(p) to path; false when the file cannot be written.
bool WritePng(const std::string& path, const Picture& p);

// The picture scaled up by a whole factor, each pixel a square block.
Picture ScaleUp(const Picture& p, int factor);

}  // namespace assetgen
