#pragma once

// Ed25519 key pairs and signed enrollment codes made the way the server's tool makes them.

#include <optional>
#include <string>
#include <string_view>

namespace morvessa::network::testkit {

std::string base64url(std::string_view bytes, bool padded = false);

class KeyPair {
public:
    static KeyPair generate();
    // Reads a secret key written by `secret_base64`.
    static std::optional<KeyPair> load(const std::string& secret_file);

    std::string public_base64() const;
    std::string secret_base64() const;

    // The raw 64-byte signature of `message`.
    std::string sign(std::string_view message) const;
    // "morvessa://enroll/" + the payload part + "." + the signature part.
    std::string code(std::string_view payload_json) const;

private:
    std::string public_key_, secret_key_;
};

} // namespace morvessa::network::testkit
