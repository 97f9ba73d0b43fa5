#pragma once

// Paths of the outside programs the program starts, held in one place so that tests can
// point them at stand-ins.

#include <string>

namespace morvessa::platform {

struct Tools {
    std::string curl = "/usr/bin/curl";
    std::string open = "/usr/bin/xdg-open";
    std::string launchctl = "/bin/launchctl";
    std::string hostnamectl = "/usr/bin/hostnamectl";
};

// The process-wide table; set it up before any thread that reads it starts.
Tools& tools();

} // namespace morvessa::platform
