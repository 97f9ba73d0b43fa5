#pragma once

// Values fixed when the program is built (CMake cache variables), the same in the whole
// program.

#include <string_view>

namespace morvessa::network::settings {

// The Ed25519 public key that signs enrollment codes, as 44 characters of standard base64.
std::string_view enroll_key();
// The host of the network's coordination server that every code must name.
std::string_view net_gateway();
// The 11 characters every pre-authorised key begins with.
std::string_view preauth_prefix();

} // namespace morvessa::network::settings
