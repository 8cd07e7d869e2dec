// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Small files on the desktop's file system: read only when regular, replaced without harm.
#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

static std::string Reason(int error) { return std::strerror(error); }

// What follows a file's name in the name of the new file that replaces it (".record.dat.oxtavel-"
// and six random characters).
static constexpr char kTemporaryMark[] = ".oxtavel-";

// What a file that is not a regular one is, for the player's message.
static std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

FileFound ReadSmallFile(const std::string& path, size_t limit, std::string* text, std::string* why) {
  text->clear();
  struct stat st;
  // Looked at before opening: opening a FIFO waits for a writer, and opening a device may act.
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return FileFound::Missing;
    *why = Reason(errno);
    return FileFound::Unusable;
  }
  if (!S_ISREG(st.st_mode)) {
    *why = NotRegular(st.st_mode);
    return FileFound::Unusable;
  }
  // Non-blocking and checked again once open, in case something else took the file's place.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return FileFound::Missing;
    *why = Reason(errno);
    return FileFound::Unusable;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = NotRegular(st.st_mode);
    close(fd);
    return FileFound::Unusable;
  }
  std::vector<char> buffer(limit);
  size_t got = 0;
  while (got < limit) {
    const ssize_t n = read(fd, buffer.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = Reason(errno);
      close(fd);
      return FileFound::Unusable;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  text->assign(buffer.data(), got);
  return FileFound::Read;
}

// Writes all of `text` at the start of the file.
static bool WriteAll(int fd, const std::string& text, std::string* why) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = "cannot write it: " + Reason(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Hands the file's contents to the disk: a power cut after this keeps them.
static bool SyncFile(int fd, std::string* why) {
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system that keeps nothing across a power cut (a pipe's, a RAM disk's) has nothing to sync.
    if (errno == EINVAL || errno == EROFS) return true;
    *why = "cannot write it to the disk: " + Reason(errno);
    return false;
  }
  return true;
}

// The folder that holds `path`.
static std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
}

// Hands a rename in the folder to the disk, so that after a power cut the name leads to the new
// contents, not to nothing. The file is in place whatever this finds: a failure here is not one
// of the write's.
static void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (fsync(fd) != 0 && errno == EINTR) {
  }
  close(fd);
}

// Rewrites the file itself. The new contents go over the old before the rest is cut off, so a file
// of the same length (as every settings file is) is never seen empty.
static bool WriteInPlace(const std::string& target, const std::string& text, std::string* why) {
  const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = "cannot open it for writing: " + Reason(errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) *why = NotRegular(st.st_mode);
  ok = ok && WriteAll(fd, text, why);
  if (ok && ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
    *why = "cannot cut it to length: " + Reason(errno);
    ok = false;
  }
  ok = ok && SyncFile(fd, why);
  if (close(fd) != 0 && ok) {
    *why = "cannot write it: " + Reason(errno);
    ok = false;
  }
  return ok;
}

// The file that writing to `path` must change: the path itself, or the file at the end of its
// links. *exists tells whether there is one (with its status in *st); *linked whether `path` is a
// symbolic link.
static bool FindTarget(const std::string& path, std::string* target, struct stat* st, bool* exists, bool* linked,
                       std::string* why) {
  *target = path;
  *exists = false;
  *linked = false;
  if (lstat(path.c_str(), st) != 0) {
    if (errno == ENOENT) return true;
    *why = Reason(errno);
    return false;
  }
  *exists = true;
  if (!S_ISLNK(st->st_mode)) return true;
  *linked = true;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) {
    // A file is never made where a dangling link points: the link may lead anywhere.
    *why = errno == ENOENT ? "it is a link to a file that does not exist" : "its link cannot be followed: " + Reason(errno);
    return false;
  }
  *target = real;
  std::free(real);
  if (stat(target->c_str(), st) != 0) {
    *why = "its link cannot be followed: " + Reason(errno);
    return false;
  }
  return true;
}

// Writes the new contents to a fresh file beside the target, hands them to the disk and renames the
// file over the target, then hands the rename to the disk as well. The new file gets `mode` when it
// is not zero (it is made readable by its owner only). Returns -1 when no such file could be made
// (errno says why), else 1 or 0 for success or failure.
static int WriteBeside(const std::string& target, mode_t mode, const std::string& text, std::string* why) {
  // Hidden, and named as nothing but the game names a file: a leftover can be told from a
  // player's own copy (record.dat.backup) and removed (RemoveStaleTemporaries).
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern =
      (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + base + kTemporaryMark + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // Made exclusively under a name nobody could guess: a link planted beside the file is never
  // followed, and a file left behind by an earlier run is never in the way.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  const std::string temp = name.data();
  bool ok = WriteAll(fd, text, why);
  if (ok && mode && fchmod(fd, mode) != 0) {
    *why = "cannot give the new file its permissions: " + Reason(errno);
    ok = false;
  }
  ok = ok && SyncFile(fd, why);
  if (close(fd) != 0 && ok) {
    *why = "cannot write it: " + Reason(errno);
    ok = false;
  }
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    *why = "cannot replace it: " + Reason(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  if (ok) SyncFolder(FolderOf(target));
  return ok ? 1 : 0;
}

// Whether a file of our own may be written where it is read through: what it holds now is ours.
// A file that cannot be read is not.
static bool HoldsOwnContent(const std::string& target, const OwnContent& ours, std::string* why) {
  std::string text, unread;
  // A file of ours is small: anything longer than this is someone else's.
  constexpr size_t kLongestOwn = 4096;
  if (ReadSmallFile(target, kLongestOwn + 1, &text, &unread) != FileFound::Read) {
    *why = "it leads to a file that cannot be read" + (unread.empty() ? std::string() : " (" + unread + ")");
    return false;
  }
  if (text.size() <= kLongestOwn && ours(text)) return true;
  *why = "it leads to a file that holds something else";
  return false;
}

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string* why, const OwnContent& ours) {
  std::string target;
  struct stat st;
  bool exists = false, linked = false;
  if (!FindTarget(path, &target, &st, &exists, &linked, why)) return false;
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      *why = NotRegular(st.st_mode);
      return false;
    }
    // A file reached through a link or by other names may be anyone's: only one that holds what
    // we write is ours to write.
    if (ours && (linked || st.st_nlink > 1) && !HoldsOwnContent(target, ours, why)) return false;
    // A file without any write permission was made read-only on purpose: even the superuser,
    // who could write it, leaves it alone.
    if ((st.st_mode & 0222) == 0) {
      *why = "it is read-only";
      return false;
    }
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      *why = errno == EACCES ? "it is read-only" : Reason(errno);
      return false;
    }
    // Someone else's file, or one with other names, is rewritten where it is: a new file would
    // take the player as its owner, or part it from its other names.
    if (st.st_uid != geteuid() || st.st_nlink > 1) return WriteInPlace(target, text, why);
  }
  const int written = WriteBeside(target, exists ? st.st_mode & 0777 : 0, text, why);
  if (written >= 0) return written == 1;
  const int error = errno;
  // No new file beside it because the folder is not the player's to write: the files in it that
  // are may still be rewritten where they are. Any other reason (no room, no inode left) is a
  // failure: the old file stays as it was.
  if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(target, text, why);
  *why = (exists ? "cannot make a new file beside it in " : "cannot make a file in ") + FolderOf(target) + ": " +
         Reason(error);
  return false;
}

OtherNames FindOtherNames(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return OtherNames::None;
  if (S_ISLNK(st.st_mode)) return OtherNames::Link;
  return S_ISREG(st.st_mode) && st.st_nlink > 1 ? OtherNames::HardLinks : OtherNames::None;
}

const char* DescribeOtherNames(OtherNames names) {
  return names == OtherNames::Link ? "a link to a file" : "a file with other names (hard links)";
}

// True for a name that only WriteBeside makes: "." + a name + kTemporaryMark + six characters.
static bool IsTemporaryName(const std::string& name) {
  constexpr size_t markSize = sizeof kTemporaryMark - 1;
  constexpr size_t randomSize = 6;
  if (name.size() < 2 + markSize + randomSize || name[0] != '.') return false;
  const size_t mark = name.size() - randomSize - markSize;
  if (name.compare(mark, markSize, kTemporaryMark) != 0) return false;
  for (size_t i = name.size() - randomSize; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const time_t now = time(nullptr);
  // A save takes milliseconds: a file of ours a minute old belongs to a run that was killed.
  constexpr time_t kStaleSeconds = 60;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || now - st.st_mtime < kStaleSeconds) continue;
    unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

bool MayWriteNewFile(const std::string& path, const std::string& oldStart, const char* oldKind, std::string* why) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    *why = Reason(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    *why = "it is a link";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *why = NotRegular(st.st_mode);
    return false;
  }
  // Only a file that holds what this writes may be replaced: a file of the player's that is
  // anything else stays as it is.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  std::string start(oldStart.size(), '\0');
  const ssize_t got = fd < 0 ? -1 : pread(fd, start.data(), start.size(), 0);
  if (fd >= 0) close(fd);
  if (got != static_cast<ssize_t>(start.size()) || start != oldStart) {
    *why = std::string("it is there already and is not ") + oldKind;
    return false;
  }
  return true;
}

bool WriteNewFile(const std::string& path, const std::string& bytes, const std::string& oldStart,
                  const char* oldKind, std::string* why) {
  if (!MayWriteNewFile(path, oldStart, oldKind, why)) return false;
  // As readable as any file the player makes.
  const mode_t mask = umask(0);
  umask(mask);
  const int written = WriteBeside(path, 0666 & ~mask, bytes, why);
  if (written >= 0) return written == 1;
  *why = "cannot make a file in " + FolderOf(path) + ": " + Reason(errno);
  return false;
}

bool MakeFolders(const std::string& path, std::string* why) {
  struct stat st;
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (stat(part.c_str(), &st) != 0) {
      if (errno != ENOENT || (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)) {
        *why = "cannot make the folder " + part + ": " + Reason(errno);
        return false;
      }
    } else if (!S_ISDIR(st.st_mode)) {
      *why = part + " is not a folder";
      return false;
    }
    if (end == std::string::npos) return true;
  }
}
