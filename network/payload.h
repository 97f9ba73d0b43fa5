#pragma once

#include "network/enroll.h"

namespace morvessa::network::enroll {

// The decoded payload bytes as a JSON object with the payload's keys and types. Nothing
// when it is not JSON, holds a key twice, has text after the object, or a required key
// is missing or of the wrong type.
std::optional<Payload> read_payload(std::string_view bytes);

} // namespace morvessa::network::enroll
