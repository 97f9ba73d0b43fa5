#pragma once

// Enrollment codes signed with the test build's key pair.

#include "network/tests/signing.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace morvessa::network::testkit {

const KeyPair& test_key();

// A payload the test build accepts: version 1, the test gateway, a key with the test prefix.
nlohmann::json good_payload();

std::string code_for(const nlohmann::json& payload);
// A code for `good_payload` with `fields` added or replaced.
std::string code_with(const nlohmann::json& fields = nlohmann::json::object());
// Signs the payload text exactly as given (for payloads that are not valid JSON).
std::string code_for_text(const std::string& payload_text);

// Unix seconds as the 19-character expiry text.
std::string expiry_text(int64_t unix_seconds);

} // namespace morvessa::network::testkit
