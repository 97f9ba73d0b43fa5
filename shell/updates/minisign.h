#pragma once

// Verification of minisign signatures: the Ed25519 scheme of the `minisign` tool, in both
// its prehashed ("ED", BLAKE2b-512 of the data) and legacy ("Ed") forms, with the key
// identifier and the signed trusted comment.

#include "platform/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvessa::updates {

struct MinisignKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> public_key{};
};

// `text` is the Base64 form of a minisign public-key file (its comment line and key line).
Result<MinisignKey> parse_public_key(std::string_view text);

// `signature` is the text of a minisign signature file, or that text in Base64.
// Succeeds only when both the data signature and the trusted comment's signature hold.
Result<void> verify_signature(const MinisignKey& key, std::string_view data,
                              std::string_view signature);

// The key identifier as minisign prints it.
std::string key_id_text(const std::array<std::uint8_t, 8>& id);

} // namespace morvessa::updates
