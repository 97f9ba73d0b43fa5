/*
 * Fills in the fixed paths of the external programs used on freedesktop systems.
 */
#include "platform/tools.h"

namespace morvessa::platform {

Tools default_tools() {
    Tools tools;
    tools.curl = "/usr/bin/curl";
    tools.open = "/usr/bin/xdg-open";
    tools.hostnamectl = "/usr/bin/hostnamectl";
    return tools;
}

} // namespace morvessa::platform
