/*
 * Reads minisign public keys and checks package signatures against them with libsodium.
 * parse_public_key unwraps the key file into a key id and an Ed25519 key; verify_signature splits
 * the signature file into its four lines, compares the key ids, then verifies two signatures, one
 * over the package and one over the first signature plus the trusted comment. Both must hold for
 * success, and anything malformed ends in an error.
 */
#include "shell/updates/minisign.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <sodium.h>
#include <vector>

namespace morvessa::updates {
namespace {

constexpr size_t signature_bytes = 64;

bool sodium_ready() {
    // A static local is initialised once even when threads race here. sodium_init returns 1 when
    // the library was already started, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Whole-input Base64 (standard alphabet with padding); a prefix that decodes is not enough.
std::optional<std::string> base64_decode(std::string_view text) {
    // Four characters carry three bytes; the extra 3 make up for the division rounding down. For
    // 56 characters this gives 45 bytes, of which at most 42 are used.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    // With no end pointer given, libsodium fails unless all the text was consumed. No characters
    // are set to be ignored, so even a line break inside the text is refused.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

// Only line ends are dropped: anything else in a trusted comment is signed text.
std::string_view trim_end(std::string_view line) {
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view trim_space(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line, so
// "a\nb\n" gives two lines and the exact line counts checked by the callers hold with or without
// it.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(trim_end(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view untrusted_prefix = "untrusted comment:";
// The trailing space belongs to the prefix, because its length is used to cut out the comment and
// the signed text starts after that space.
constexpr std::string_view trusted_prefix = "trusted comment: ";

bool ed25519_valid(const unsigned char* signature, const std::string& message,
                   const MinisignKey& key) {
    return crypto_sign_verify_detached(signature,
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.public_key.data()) == 0;
}

} // namespace

std::string key_id_text(const std::array<std::uint8_t, 8>& id) {
    // minisign stores the identifier little-endian and prints it as one number.
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Walks from the last byte to the first, testing before decrementing because the index is
    // unsigned. Bytes 01 to 08 print as "0807060504030201".
    for (size_t i = id.size(); i-- > 0;) {
        out += hex[id[i] >> 4];
        out += hex[id[i] & 0xF];
    }
    return out;
}

Result<MinisignKey> parse_public_key(std::string_view text) {
    // Base64 is undone twice: here for the whole key file, and below for the key on its second
    // line.
    auto file = base64_decode(text);
    if (!file)
        return fail("the update public key is not Base64 text");
    auto lines = lines_of(*file);
    if (lines.size() != 2 || !starts_with(lines[0], untrusted_prefix))
        return fail("the update public key is not a minisign public key file");
    auto raw = base64_decode(lines[1]);
    // 42 bytes in all: two for the algorithm, eight for the key id, 32 for the key. This check is
    // what makes the fixed offsets 2 and 10 below valid.
    if (!raw || raw->size() != 2 + 8 + 32 || !starts_with(*raw, "Ed"))
        return fail("the update public key is not a minisign Ed25519 key");
    MinisignKey key;
    std::memcpy(key.key_id.data(), raw->data() + 2, 8);
    std::memcpy(key.public_key.data(), raw->data() + 10, 32);
    return key;
}

Result<void> verify_signature(const MinisignKey& key, std::string_view data,
                              std::string_view signature) {
    if (!sodium_ready())
        return fail("the signature cannot be checked: libsodium cannot start");
    // An owned copy, since the lines taken below are views into it; it gets its final content
    // before it is split.
    std::string file(trim_space(signature));
    // The signature may come as the plain minisign text or with the whole file wrapped in Base64.
    if (!starts_with(file, untrusted_prefix)) {
        auto decoded = base64_decode(file);
        if (!decoded || !starts_with(*decoded, untrusted_prefix))
            return fail("the signature is not a minisign signature");
        file = std::move(*decoded);
    }
    auto lines = lines_of(file);
    // The lines are the untrusted comment, the signature, the trusted comment and the global
    // signature. The first was already recognised by its prefix above.
    if (lines.size() != 4 || !starts_with(lines[2], trusted_prefix))
        return fail("the signature is not a minisign signature");
    auto raw = base64_decode(lines[1]);
    auto global = base64_decode(lines[3]);
    if (!raw || raw->size() != 2 + 8 + signature_bytes || !global ||
        global->size() != signature_bytes)
        return fail("the signature is not a minisign signature");

    std::string_view algorithm = std::string_view(*raw).substr(0, 2);
    if (algorithm != "ED" && algorithm != "Ed")
        return fail("the signature uses an unknown algorithm");
    std::array<std::uint8_t, 8> id{};
    std::memcpy(id.data(), raw->data() + 2, 8);
    // The id is not covered by either signature, so a match proves nothing; it only allows a
    // clearer error than a failed verification.
    if (id != key.key_id)
        return fail("the package was signed with another key (key id " + key_id_text(id) +
                    ", expected " + key_id_text(key.key_id) + ")");

    std::string message;
    // "ED" signs the 64-byte BLAKE2b hash of the package, while "Ed" signs the package bytes
    // themselves, which are copied for it.
    if (algorithm == "ED") {
        message.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash(reinterpret_cast<unsigned char*>(message.data()), message.size(),
                           reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                           nullptr, 0);
    } else {
        message.assign(data);
    }
    auto sig = reinterpret_cast<const unsigned char*>(raw->data() + 10);
    if (!ed25519_valid(sig, message, key))
        return fail("the signature does not match the package");

    // The trusted comment is signed together with the data signature.
    std::string comment_message(raw->data() + 10, signature_bytes);
    // The signed message is the 64 signature bytes followed by the comment without its prefix.
    // This ties the comment to this one signature, so it cannot be swapped for a comment from
    // another file.
    comment_message += lines[2].substr(trusted_prefix.size());
    if (!ed25519_valid(reinterpret_cast<const unsigned char*>(global->data()), comment_message,
                       key))
        return fail("the trusted comment of the signature is not signed by the update key");
    return {};
}

} // namespace morvessa::updates
