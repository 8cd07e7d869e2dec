// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The command line: which back end, which profile, which data folder, which script.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct DeviceOptions {
  std::string device = "240x320";
  int scale = 0;  // 0: the largest integer factor that fits the desktop
  bool fullscreen = false;
  std::string dataDir;
  bool hasSeed = false;
  uint32_t seed = 0;
  bool headless = false;
  std::string script;
  std::string record;
  bool timedemo = false;
  // A game with a friend to open, as a link (--link).
  std::string link;
  // The game's own About box process was asked for (see about_box.h), with this argument.
  bool aboutBox = false;
  std::string aboutBoxArgument;
  // The options given that a start handing over to a running game cannot apply, as "--a, --b".
  std::string named;
};

extern DeviceOptions Options;

// The private option that makes the executable show the About box for the game with this id,
// with the text it reads from its standard input (see about_box.h).
constexpr const char* kAboutBoxOption = "--about-box";

// One option a player can give: its name, the name of its value ("" for none), the line --help
// says of it, and whether it applies only at a start (a start handing over to a running game
// names it as not taken).
struct CommandLineOption {
  const char* name;
  const char* value;
  const char* summary;
  bool atStart;
};
// Every option a player can give, in the order the help lists them.
std::span<const CommandLineOption> CommandLineOptions();

// Parses the command line into Options. Returns nothing to go on, or the exit code to end with
// at once: 0 after --help or --version, 1 when they could not be written, 2 after a bad option
// (with one line on stderr).
std::optional<int> ParseCommandLine(int argc, char** argv);
