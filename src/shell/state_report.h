// The game's state as one line of JSON, printed by the replay script's `state` command.
#pragma once

#include <string>

std::string GameStateJson();
