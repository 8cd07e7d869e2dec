// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Reading the sound and music files safely, and checking them before the mixer decodes them.
//
// The mixer's decoders trust what they are given: a WAV whose data chunk claims more than the
// file holds, or a module header full of random numbers, can keep them busy for good. So the
// files are read here, once, with every length checked against the file, and the mixer only
// ever sees bytes in memory that passed these checks.
#include "device/sound_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes a descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Little32(const uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }
uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }

bool Refuse(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

}  // namespace

bool ReadSoundFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& why) {
  bytes.clear();
  // Non-blocking, so that a FIFO put in the file's place cannot hold the game at open(); the
  // descriptor's own type is then checked, whatever a link pointed at.
  FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return Refuse(why, std::string("cannot open it (") + std::strerror(errno) + ")");
  struct stat st;
  if (fstat(file.fd, &st) != 0) return Refuse(why, std::string("cannot examine it (") + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) return Refuse(why, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
  if (st.st_size <= 0) return Refuse(why, "empty");
  if (static_cast<uint64_t>(st.st_size) > maxBytes)
    return Refuse(why, "too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")");
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refuse(why, std::string("cannot read it (") + std::strerror(errno) + ")");
    if (n == 0) break;  // shortened while being read: what is there is checked as it is
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  if (bytes.empty()) return Refuse(why, "empty");
  return true;
}

bool CheckWave(const std::vector<uint8_t>& bytes, std::string& why) {
  const uint8_t* b = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return Refuse(why, "not a RIFF/WAVE file");
  const uint64_t riffEnd = uint64_t{Little32(b + 4)} + 8;
  if (riffEnd > size) return Refuse(why, "its RIFF length says more than the file holds");
  bool haveFormat = false;
  uint32_t blockAlign = 0;
  for (uint64_t at = 12; at + 8 <= riffEnd;) {
    const uint8_t* chunk = b + at;
    const uint64_t length = Little32(chunk + 4);
    if (at + 8 + length > riffEnd) return Refuse(why, "a chunk says more than the file holds");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (haveFormat) return Refuse(why, "two format chunks");
      if (length < 16) return Refuse(why, "a format chunk too short");
      const uint32_t tag = Little16(chunk + 8), channels = Little16(chunk + 10), rate = Little32(chunk + 12);
      const uint32_t byteRate = Little32(chunk + 16), bits = Little16(chunk + 22);
      blockAlign = Little16(chunk + 20);
      if (tag != 1) return Refuse(why, "not PCM (format " + std::to_string(tag) + ")");
      if (channels < 1 || channels > 2) return Refuse(why, std::to_string(channels) + " channels (1 or 2 wanted)");
      if (bits != 8 && bits != 16) return Refuse(why, std::to_string(bits) + " bits a sample (8 or 16 wanted)");
      if (rate < 4000 || rate > 96000) return Refuse(why, "a rate of " + std::to_string(rate) + " Hz (4000 to 96000 wanted)");
      if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign)
        return Refuse(why, "a format chunk that disagrees with itself");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Refuse(why, "a data chunk before the format chunk");
      if (length < blockAlign) return Refuse(why, "no samples");
      return true;
    }
    at += 8 + length + (length & 1);
  }
  return Refuse(why, haveFormat ? "no data chunk" : "no format chunk");
}

namespace {

// The module signatures at byte 1080 and the channels each means.
struct ModuleTag {
  char text[5];
  unsigned channels;
};
constexpr ModuleTag kModuleTags[] = {
    {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"6CHN", 6}, {"8CHN", 8}, {"FLT8", 8},
};

constexpr size_t kTitleBytes = 20, kSampleHeaderBytes = 30, kSamples = 31;
constexpr size_t kSongLengthAt = kTitleBytes + kSamples * kSampleHeaderBytes;  // 950
constexpr size_t kOrdersAt = kSongLengthAt + 2, kOrders = 128;
constexpr size_t kTagAt = kOrdersAt + kOrders;  // 1080
constexpr size_t kPatternsAt = kTagAt + 4;
constexpr size_t kRows = 64, kCellBytes = 4;

}  // namespace

bool CheckModule(const std::vector<uint8_t>& bytes, std::string& why) {
  const uint8_t* b = bytes.data();
  const size_t size = bytes.size();
  if (size < kPatternsAt) return Refuse(why, "not a tracker module (too short)");
  unsigned channels = 0;
  for (const ModuleTag& t : kModuleTags)
    if (std::memcmp(b + kTagAt, t.text, 4) == 0) channels = t.channels;
  if (!channels) return Refuse(why, "not a tracker module (no module signature)");
  uint64_t sampleBytes = 0;
  for (size_t s = 0; s < kSamples; ++s) {
    const uint8_t* h = b + kTitleBytes + s * kSampleHeaderBytes;
    const uint32_t words = Big16(h + 22), finetune = h[24], volume = h[25];
    const uint32_t loopStart = Big16(h + 26), loopWords = Big16(h + 28);
    if (finetune > 15 || volume > 64)
      return Refuse(why, "sample " + std::to_string(s + 1) + " has a finetune or volume out of range");
    if (loopWords > 1 && loopStart + loopWords > words)
      return Refuse(why, "sample " + std::to_string(s + 1) + " loops beyond its end");
    sampleBytes += 2 * uint64_t{words};
  }
  const uint32_t songLength = b[kSongLengthAt];
  if (songLength < 1 || songLength > kOrders) return Refuse(why, "a song length of " + std::to_string(songLength));
  uint32_t patterns = 0;
  for (size_t i = 0; i < kOrders; ++i) {
    const uint32_t p = b[kOrdersAt + i];
    if (p >= kOrders) return Refuse(why, "an order naming pattern " + std::to_string(p));
    if (p + 1 > patterns) patterns = p + 1;
  }
  const uint64_t patternBytes = uint64_t{patterns} * kRows * channels * kCellBytes;
  if (kPatternsAt + patternBytes + sampleBytes > size)
    return Refuse(why, "its patterns and samples need " + std::to_string(kPatternsAt + patternBytes + sampleBytes) +
                           " bytes, the file has " + std::to_string(size));
  for (uint64_t at = kPatternsAt; at < kPatternsAt + patternBytes; at += kCellBytes) {
    const uint32_t sample = (b[at] & 0xF0) | b[at + 2] >> 4;
    if (sample > kSamples) return Refuse(why, "a note names sample " + std::to_string(sample));
  }
  return true;
}
