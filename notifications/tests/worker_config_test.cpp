/*
 * Checks which settings objects the worker accepts and which of two error texts a bad one gets.
 * The cases start from one valid object and change a single field, so a refusal can be put down to
 * that field.
 */
#include "notifications/worker_config.h"

#include <gtest/gtest.h>

namespace morvessa::notifications {
namespace {

using nlohmann::json;

// Holds an unknown field, and hex digits in both cases in the scope and client id, all of which
// must be accepted.
json valid() {
    return {{"base", "http://127.0.0.1:8019"},
            {"token", "ключ-доступа"},
            {"scope", "9fA03c1e"},
            {"clientId", "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6B"},
            {"extra", 1}};
}

json with(const char* key, json value) {
    json object = valid();
    object[key] = std::move(value);
    return object;
}

TEST(WorkerConfig, AcceptsTheFourFieldsAndIgnoresOthers) {
    auto config = parse_config(valid());
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_EQ(*config, (Config{"http://127.0.0.1:8019", "ключ-доступа", "9fA03c1e",
                               "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6B"}));
    // The base may carry a port and a path; the next line adds an upper-case scheme and an IPv6
    // host.
    EXPECT_TRUE(parse_config(with("base", "https://assistant.example:8443/prefix/")).ok());
    EXPECT_TRUE(parse_config(with("base", "HTTP://[::1]:8000")).ok());
}

TEST(WorkerConfig, RejectsBadFieldsWithTheUsersText) {
    // A base that is no address or has no host gets the address text; a well-formed one with
    // another scheme gets the general text. The line break in the token would otherwise start a
    // new header in the request. In the scope, "g" is no hex digit. The bad client ids have 35
    // characters, 37, and 36 with a "z" at the end.
    const std::vector<std::pair<json, std::string>> cases = {
        {with("base", "не адрес"), kBadServerAddress},
        {with("base", ""), kBadServerAddress},
        {with("base", "http://"), kBadServerAddress},
        {with("base", "ftp://host"), kBadSettings},
        {with("base", "file:///etc"), kBadSettings},
        {with("base", "mailto:someone"), kBadSettings},
        {with("token", ""), kBadSettings},
        {with("token", "key\r\nX-Injected: 1"), kBadSettings},
        {with("scope", ""), kBadSettings},
        {with("scope", "abcg"), kBadSettings},
        {with("scope", "../x"), kBadSettings},
        {with("clientId", "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6"), kBadSettings},
        {with("clientId", "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6bb"), kBadSettings},
        {with("clientId", "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6z"), kBadSettings},
        {with("token", 5), kBadSettings},
        {json::object(), kBadSettings},
    };
    for (const auto& [object, text] : cases) {
        auto config = parse_config(object);
        ASSERT_FALSE(config.ok()) << object.dump();
        EXPECT_EQ(config.error(), text) << object.dump();
    }
}

} // namespace
} // namespace morvessa::notifications
