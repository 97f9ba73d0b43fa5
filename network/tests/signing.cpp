/*
 * Makes Ed25519 key pairs and enrollment codes with libsodium. Keys are held as raw bytes in
 * strings and turned into standard base64 for files and settings, while the parts of a code use
 * the URL-safe alphabet. A pair is either generated or loaded from its secret half, and can then
 * sign messages or build whole codes.
 */
#include "network/tests/signing.h"

#include <fstream>
#include <iterator>
#include <sodium.h>

namespace morvessa::network::testkit {
namespace {

std::string to_base64(std::string_view bytes, int variant) {
    // The length from libsodium includes a terminating NUL: three bytes need 4 characters and 1
    // more, so 5.
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), variant);
    out.resize(out.size() - 1); // the terminating NUL
    return out;
}

} // namespace

// The byte "A" gives "QQ==" with padding and "QQ" without.
std::string base64url(std::string_view bytes, bool padded) {
    return to_base64(bytes, padded ? sodium_base64_VARIANT_URLSAFE
                                   : sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

KeyPair KeyPair::generate() {
    KeyPair pair;
    pair.public_key_.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secret_key_.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.public_key_.data()),
                        reinterpret_cast<unsigned char*>(pair.secret_key_.data()));
    return pair;
}

// Gives nothing unless the text decodes to exactly one secret key. A missing file reads as empty
// text, decodes to zero bytes and fails the length check.
std::optional<KeyPair> KeyPair::load(const std::string& secret_file) {
    std::ifstream in(secret_file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The decoder is given no characters to skip, so a line end after the key would make it fail.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    KeyPair pair;
    pair.secret_key_.resize(crypto_sign_SECRETKEYBYTES);
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(pair.secret_key_.data()),
                          pair.secret_key_.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != crypto_sign_SECRETKEYBYTES)
        return std::nullopt;
    // An Ed25519 secret key in libsodium's form contains the public key, so the secret file alone
    // restores the pair.
    pair.public_key_.resize(crypto_sign_PUBLICKEYBYTES);
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(pair.public_key_.data()),
                                 reinterpret_cast<const unsigned char*>(pair.secret_key_.data()));
    return pair;
}

// The 32 bytes make 11 groups of four characters, the last one padded: 44 in all.
std::string KeyPair::public_base64() const {
    return to_base64(public_key_, sodium_base64_VARIANT_ORIGINAL);
}

std::string KeyPair::secret_base64() const {
    return to_base64(secret_key_, sodium_base64_VARIANT_ORIGINAL);
}

// Returns the raw 64 bytes without the message. The length output is null because the size is
// fixed.
std::string KeyPair::sign(std::string_view message) const {
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(secret_key_.data()));
    return signature;
}

// Signs the encoded text, not the JSON, so a reader can check the signature before decoding
// anything. The URL-safe alphabet has no dot, which leaves the dot free to separate the two parts.
std::string KeyPair::code(std::string_view payload_json) const {
    auto payload_part = base64url(payload_json);
    return "morvessa://enroll/" + payload_part + "." + base64url(sign(payload_part));
}

} // namespace morvessa::network::testkit
