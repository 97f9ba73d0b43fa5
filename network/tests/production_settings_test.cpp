/*
 * Checks that a build with its own enrollment key refuses a code signed with the test key.
 */
#include "network/enroll.h"
#include "network/settings.h"
#include "network/tests/signing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace morvessa::network;

TEST(ProductionSettings, RefuseCodesSignedForAnotherBuild) {
    auto test_key = testkit::KeyPair::load(MORVESSA_TEST_SECRET_KEY);
    // Stops the test here if the key file cannot be read, since the next lines use the key.
    ASSERT_TRUE(test_key);
    EXPECT_NE(test_key->public_base64(), settings::enroll_key());
    // The gateway and key prefix match this build's settings, leaving the signature as the reason
    // for the refusal.
    nlohmann::json payload = {{"v", 1},
                              {"login_server", "https://" + std::string(settings::net_gateway())},
                              {"authkey", std::string(settings::preauth_prefix()) + "abc"}};
    auto bundle = enroll::parse(test_key->code(payload.dump()));
    EXPECT_TRUE(bundle.parsed.empty());
    EXPECT_EQ(bundle.failures, std::vector<enroll::Failure>{enroll::Failure::Foreign});
}
