// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Names of keys in replay scripts: the display API's keys and desktop key names, both ways.
#include "replay/keynames.h"

#include <cctype>
#include <cstdlib>

#include "device/device.h"

struct KeyName {
  const char* name;
  int code;
};

// The display API's buttons first, so that a recorded code prints as its button's name.
static const KeyName kNames[] = {
    {"UP", VK_UP},          {"DOWN", VK_DOWN},       {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
    {"A", VK_APP1},         {"B", VK_APP2},          {"C", VK_APP3},        {"START", VK_RETURN},
    {"RETURN", VK_RETURN},  {"ESCAPE", VK_ESCAPE},   {"SPACE", VK_SPACE},   {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},   {"TAB", 0x09},         {"BACKSPACE", 0x08},
    {"LWIN", VK_LWIN},      {"F21", VK_F21},         {"HOME", 0x24},        {"END", 0x23},
    {"PAGEUP", 0x21},       {"PAGEDOWN", 0x22},      {"INSERT", 0x2D},      {"DELETE", 0x2E},
};

int KeyCodeFromName(const std::string& raw) {
  if (raw.empty()) return -1;
  std::string name;
  for (char ch : raw) name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const KeyName& k : kNames)
    if (name == k.name) return k.code;
  // A single letter or digit is the desktop key of that character (the letters A, B and C are the
  // display API's buttons above; their desktop keys are reached by code: 65, 66, 67).
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 24) return 0x70 + n - 1;
  }
  bool digits = true;
  for (char ch : name) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
  if (digits && name.size() <= 5) {
    int code = std::atoi(name.c_str());
    return code <= 0xFFFF ? code : -1;
  }
  return -1;
}

std::string KeyNameFromCode(int code) {
  for (const KeyName& k : kNames)
    if (k.code == code) return k.name;
  if ((code >= '0' && code <= '9') || (code >= 'D' && code <= 'Z')) return std::string(1, static_cast<char>(code));
  return std::to_string(code);
}
