#pragma once

// Where the name the user gave this computer can be read, most preferred first.

#include <functional>
#include <string>
#include <vector>

namespace morvessa::platform {

// Each source answers the text as the system keeps it (unchecked, untrimmed), or an empty
// text when it has none; callers read them in order and stop at the first usable name.
using ComputerNameSource = std::function<std::string()>;
std::vector<ComputerNameSource> computer_name_sources();

} // namespace morvessa::platform
