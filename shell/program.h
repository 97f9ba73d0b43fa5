#pragma once

#include <string>
#include <vector>

namespace morvessa::shell {

// Builds and runs the program; returns only when its event loop ends.
int run(std::vector<std::string> args);

} // namespace morvessa::shell
