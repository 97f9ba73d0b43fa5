#pragma once

// Paths of the outside programs the program starts, held in one place so that tests can
// point them at stand-ins. Each back end gives its own defaults; a tool that a back end
// never starts stays empty there.

#include <string>

namespace morvessa::platform {

struct Tools {
    std::string curl;        // downloads
    std::string open;        // opens a file in the desktop's default application
    std::string launchctl;   // the launchd back end
    std::string hostnamectl; // the computer's pretty name on systemd desktops
};

// The back end's defaults.
Tools default_tools();

// The process-wide table; set it up before any thread that reads it starts.
Tools& tools();

} // namespace morvessa::platform
