// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Small files on the desktop's file system: read only when regular, replaced without harm.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// What looking for a small file found.
enum class FileFound {
  Read,     // a regular file (or a link to one), read
  Missing,  // nothing there, or a link that leads nowhere
  Unusable  // something there that cannot be read as a regular file
};

// Reads at most `limit` bytes from the start of the file at `path`, following links. Anything but
// a regular file (a folder, a FIFO, a device) is Unusable and is never opened for reading, so a
// FIFO cannot hold the caller up. On Unusable, *why says what was found.
FileFound ReadSmallFile(const std::string& path, size_t limit, std::string* text, std::string* why);

// Whether a file's text is what one of ours holds (a kept game, a settings file's digits, nothing).
using OwnContent = std::function<bool(const std::string& text)>;

// Replaces the whole contents of the file at `path` with `text`. A link is written through to the
// file it leads to and stays a link; a link that leads nowhere, an existing file that is not
// writable, or anything but a regular file is left as it is. Given `ours`, a link, or a file with
// other names (hard links), is written only when what it leads to holds our own content: a file
// that is not ours is never written through another name. The new contents go to a uniquely named
// hidden file made beside the target (".NAME.oxtavel-" and six characters) and renamed over it, so
// a kill or a full disk never leaves a half-written file. Only where the folder is not the
// player's to write is a writable file rewritten in place instead; when the new file cannot be
// made for any other reason (no room, no inode left) nothing is written. Either way the contents
// are handed to the disk before the file takes the name, and the folder after, so a power cut
// never leaves the name with no data. False, with *why, when the contents were not written.
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string* why,
                         const OwnContent& ours = nullptr);
// Whether `path` reaches a file that other names reach as well.
enum class OtherNames {
  None,      // no such path, or a file with this one name
  Link,      // a symbolic link
  HardLinks  // a regular file with more than one name
};
OtherNames FindOtherNames(const std::string& path);
// How a start-up message names such a file: "a link to a file", "a file with other names (hard links)".
const char* DescribeOtherNames(OtherNames names);
// Removes the new files that saves in `folder` left behind when they were killed: regular files of
// the player's named as ReplaceFileContents names them, older than a minute. Nothing else is ever
// removed; anything it cannot remove stays.
void RemoveStaleTemporaries(const std::string& folder);

// Writes `bytes` as the file at `path` through a new file made beside it and renamed over it (and
// handed to the disk like ReplaceFileContents' files). Never writes through a link, and never
// replaces anything but a regular file that starts with `oldStart` (oldKind names such a file for
// the message: "a PNG"). False, with *why, when nothing was written.
bool WriteNewFile(const std::string& path, const std::string& bytes, const std::string& oldStart,
                  const char* oldKind, std::string* why);
// Whether WriteNewFile would write at `path` as it is now (nothing there, or such a regular file);
// false with *why otherwise.
bool MayWriteNewFile(const std::string& path, const std::string& oldStart, const char* oldKind, std::string* why);

// Makes the folder and any missing parents (each new one readable by its owner only). True when
// the folder is there afterwards; otherwise *why says what stopped it.
bool MakeFolders(const std::string& path, std::string* why);
