#pragma once

#include "shell/package_config.h"

#include <string>
#include <vector>

namespace morvessa::shell {

// Each switch matches only an argument that is exactly the switch: "--background=1" or
// "-background" do not count.
bool has_switch(const std::vector<std::string>& args, const std::string& name);

inline bool starts_in_background(const std::vector<std::string>& args) {
    return has_switch(args, "--background");
}

// Lets WebKitWebDriver drive the window; only for end-to-end tests, in builds made for them.
inline bool allows_automation(const std::vector<std::string>& args) {
    return package::automation_build && has_switch(args, "--automation");
}

} // namespace morvessa::shell
