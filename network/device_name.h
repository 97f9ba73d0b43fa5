#pragma once

// The name under which this computer joins the network.

#include <string>
#include <string_view>

namespace morvessa::network {

inline constexpr std::string_view default_device_name = "morvessa";

// The first name the platform's sources hold that is valid UTF-8 and not blank, trimmed;
// empty when none can be read.
std::string computer_name();

// The computer name made fit for the network: lowercased, every character but ASCII
// letters and digits turned into '-', dashes trimmed from both ends; "morvessa" when
// nothing is left.
std::string normalise_device_name(std::string_view name);

// `given` unchanged unless it is blank; otherwise the normalised computer name.
std::string device_name(std::string_view given);

} // namespace morvessa::network
