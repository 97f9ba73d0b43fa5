/*
 * Builds enrollment codes by signing JSON or raw text with one key pair that is loaded on first
 * use.
 */
#include "network/tests/test_codes.h"

#include "network/settings.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace morvessa::network::testkit {

const KeyPair& test_key() {
    // A throw leaves the static uninitialised, so the next call tries to load the key again.
    static const KeyPair pair = [] {
        auto loaded = KeyPair::load(MORVESSA_TEST_SECRET_KEY);
        if (!loaded)
            throw std::runtime_error("no test key at " MORVESSA_TEST_SECRET_KEY);
        return *loaded;
    }();
    return pair;
}

nlohmann::json good_payload() {
    return {{"v", 1},
            {"login_server", "https://" + std::string(settings::net_gateway())},
            {"authkey", std::string(settings::preauth_prefix()) + "k3y"}};
}

std::string code_for(const nlohmann::json& payload) {
    return test_key().code(payload.dump());
}

std::string code_with(const nlohmann::json& fields) {
    auto payload = good_payload();
    // Replaces whole top-level values: {"v": 2} changes the version and keeps the other two
    // fields.
    payload.update(fields);
    return code_for(payload);
}

std::string code_for_text(const std::string& payload_text) {
    return test_key().code(payload_text);
}

std::string expiry_text(int64_t unix_seconds) {
    std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    // UTC without a zone suffix: 0 gives "1970-01-01T00:00:00".
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

} // namespace morvessa::network::testkit
