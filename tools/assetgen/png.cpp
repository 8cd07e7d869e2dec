/*
 * Encodes a picture as a complete PNG in memory and writes it to disk, using its own deflate
 * compressor and checksums. EncodePng filters each row against the one above, compresses all
 * filtered rows as a single stream, and wraps that stream in length-prefixed chunks. Deflate
 * searches for repeats and sends literals and matches through one BitWriter, whose pending bits
 * carry over from symbol to symbol, so the order of the writes is the format itself. ScaleUp
 * stands apart and enlarges pictures by whole factors before they are encoded.
 */
#include "png.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

// Writes bits least significant first, as deflate packs them.
struct BitWriter {
  std::vector<uint8_t> out;
  // Holds the bits not yet output, lowest first. n is their number and is below 8 between calls.
  uint32_t acc = 0;
  int n = 0;
  void Put(uint32_t bits, int count) {
    // bits must have nothing set above count, or it would corrupt what follows. The calls here
    // pass at most 13 bits, which fit in acc beside the 7 that may be waiting.
    acc |= bits << n;
    n += count;
    while (n >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      n -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void PutCode(uint32_t code, int len) {
    // Put sends the lowest bit first, so the code is reversed beforehand: 110 with length 3 goes
    // in as 011.
    uint32_t rev = 0;
    for (int i = 0; i < len; ++i) rev |= ((code >> i) & 1u) << (len - 1 - i);
    Put(rev, len);
  }
  // Pads the last byte with zero bits, so it belongs only at the very end of the stream.
  void Flush() {
    if (n > 0) out.push_back(static_cast<uint8_t>(acc));
    acc = 0;
    n = 0;
  }
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
void PutLiteral(BitWriter& w, int v) {
  // Serves byte values, the end mark 256 and the length symbols from 257 up. For example, 65
  // becomes 0x71 in 8 bits, while 200 becomes 0x190 + 56 = 0x1C8 in 9.
  if (v < 144) w.PutCode(0x30 + v, 8);
  else if (v < 256) w.PutCode(0x190 + v - 144, 9);
  else if (v < 280) w.PutCode(v - 256, 7);
  else w.PutCode(0xC0 + v - 280, 8);
}

// Entry i is the shortest length of symbol 257 + i, and kLengthExtra gives how many bits select a
// length above it. The distance tables below pair up in the same way.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& w, int len, int dist) {
  // Finds the last base not above the value and sends the remainder as extra bits. Length 20 is
  // symbol 269 (base 19) plus 1 in 2 bits; distance 100 is code 13 (base 97) plus 3 in 5 bits. len
  // must be 3..258 and dist 1..32768, or no table entry fits.
  int li = 28;
  while (kLengthBase[static_cast<size_t>(li)] > len) --li;
  PutLiteral(w, 257 + li);
  w.Put(static_cast<uint32_t>(len - kLengthBase[static_cast<size_t>(li)]), kLengthExtra[static_cast<size_t>(li)]);
  int di = 29;
  while (kDistBase[static_cast<size_t>(di)] > dist) --di;
  w.PutCode(static_cast<uint32_t>(di), 5);
  w.Put(static_cast<uint32_t>(dist - kDistBase[static_cast<size_t>(di)]), kDistExtra[static_cast<size_t>(di)]);
}

// One fixed-Huffman block holding everything: greedy LZ77 over a 32 KiB window, candidates found
// through a hash of the next three bytes, the nearest 64 tried.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  constexpr int kWindow = 32768, kMaxLen = 258, kChain = 64, kHashSize = 1 << 15;
  // head holds the newest position for each hash, and prev links each position to the one before
  // it with the same hash; -1 ends the chain.
  std::vector<int> head(kHashSize, -1), prev(in.size(), -1);
  auto hash = [&](size_t i) {
    // Different byte triples may share a hash. That costs only time, because candidates are
    // compared byte by byte.
    return static_cast<int>(((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & (kHashSize - 1));
  };
  auto insert = [&](size_t i) {
    // The last two positions have no three bytes to hash.
    if (i + 2 >= in.size()) return;
    int h = hash(i);
    prev[i] = head[static_cast<size_t>(h)];
    head[static_cast<size_t>(h)] = static_cast<int>(i);
  };
  BitWriter w;
  w.Put(1, 1);  // the last block
  w.Put(1, 2);  // fixed codes
  size_t i = 0;
  while (i < in.size()) {
    int bestLen = 0, bestDist = 0;
    if (i + 2 < in.size()) {
      int cand = head[static_cast<size_t>(hash(i))];
      // The chain runs from newest to oldest, so once a candidate is outside the window the rest
      // are too.
      for (int tries = 0; cand >= 0 && tries < kChain && static_cast<int>(i) - cand <= kWindow; ++tries) {
        size_t c = static_cast<size_t>(cand);
        // A match may run past i into the bytes it is producing. A run of 100 equal bytes becomes
        // one literal and a match of length 99 at distance 1.
        int len = 0;
        while (len < kMaxLen && i + static_cast<size_t>(len) < in.size() && in[c + static_cast<size_t>(len)] == in[i + static_cast<size_t>(len)]) ++len;
        // Being strict, this keeps the nearest of equally long matches, whose distance never needs
        // more extra bits.
        if (len > bestLen) {
          bestLen = len;
          bestDist = static_cast<int>(i) - cand;
          if (len == kMaxLen) break;
        }
        cand = prev[c];
      }
    }
    // Deflate has no match shorter than 3, so shorter finds from hash collisions go out as
    // literals.
    if (bestLen >= 3) {
      PutMatch(w, bestLen, bestDist);
      // Positions inside the match are entered too, so later matches can start there. This follows
      // the search, so a position never finds itself.
      for (int k = 0; k < bestLen; ++k) insert(i + static_cast<size_t>(k));
      i += static_cast<size_t>(bestLen);
    } else {
      PutLiteral(w, in[i]);
      insert(i);
      ++i;
    }
  }
  // Symbol 256 ends the block; a decoder would otherwise read on into the padding.
  PutLiteral(w, 256);
  w.Flush();
  return w.out;
}

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  // The inversion here and on return lets a caller continue a checksum by passing the earlier
  // result as crc.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // The subtraction yields all ones when the low bit is set and zero otherwise, applying the
    // polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& d) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : d) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBe32(std::vector<uint8_t>& o, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<uint8_t>(v >> s));
}

void PutChunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(o, static_cast<uint32_t>(data.size()));
  // Taken after the length field, because a chunk's CRC covers its type and data but not its
  // length.
  size_t start = o.size();
  o.insert(o.end(), type, type + 4);
  o.insert(o.end(), data.begin(), data.end());
  PutBe32(o, Crc32(o.data() + start, o.size() - start));
}

// PNG's Paeth predictor.
int Paeth(int a, int b, int c) {
  // Picks whichever of left, above and upper left is closest to a + b - c. Ties must resolve in
  // that order, or decoders would rebuild other values.
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& p) {
  const size_t stride = static_cast<size_t>(p.width) * 3;
  // The row above the first one counts as zeros in PNG filtering.
  std::vector<uint8_t> raw, prior(stride, 0), row(stride);
  raw.reserve((stride + 1) * static_cast<size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      Rgb c = p.At(x, y);
      row[static_cast<size_t>(x) * 3] = c.r;
      row[static_cast<size_t>(x) * 3 + 1] = c.g;
      row[static_cast<size_t>(x) * 3 + 2] = c.b;
    }
    // Each row takes the filter whose output is smallest as signed bytes (the usual heuristic).
    std::vector<uint8_t> best;
    long bestCost = -1;
    for (int f = 0; f < 5; ++f) {
      std::vector<uint8_t> out(stride + 1);
      out[0] = static_cast<uint8_t>(f);
      long cost = 0;
      for (size_t i = 0; i < stride; ++i) {
        // Predictions use unfiltered bytes, three back for the same channel of the pixel to the
        // left.
        int a = i >= 3 ? row[i - 3] : 0, b = prior[i], c = i >= 3 ? prior[i - 3] : 0;
        int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
        // The difference wraps modulo 256, and a decoder undoes it by adding. A byte of 5
        // predicted as 10 gives 251, which costs 5.
        uint8_t v = static_cast<uint8_t>(row[i] - pred);
        out[i + 1] = v;
        cost += v < 128 ? v : 256 - v;
      }
      // On a tie the lower-numbered filter stays.
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        best = out;
      }
    }
    raw.insert(raw.end(), best.begin(), best.end());
    // Keeps the original row rather than the filtered one, since decoders predict from restored
    // pixels.
    prior = row;
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, static_cast<uint32_t>(p.width));
  PutBe32(ihdr, static_cast<uint32_t>(p.height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  PutChunk(png, "IHDR", ihdr);
  std::vector<uint8_t> z = {0x78, 0x01};  // zlib header: deflate, 32 KiB window, fastest-level mark
  std::vector<uint8_t> body = Deflate(raw);
  z.insert(z.end(), body.begin(), body.end());
  // The checksum is over the uncompressed data, filter bytes included, and is stored high byte
  // first.
  PutBe32(z, Adler32(raw));
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, const Picture& p) {
  std::vector<uint8_t> bytes = EncodePng(p);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so the file is closed even after a short write, and an error
  // while flushing also counts as failure.
  return std::fclose(f) == 0 && ok;
}

Picture ScaleUp(const Picture& p, int factor) {
  Picture out(p.width * factor, p.height * factor);
  // Each source pixel becomes a factor by factor square, with no smoothing.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.Set(x, y, p.At(x / factor, y / factor));
  return out;
}

}  // namespace assetgen
