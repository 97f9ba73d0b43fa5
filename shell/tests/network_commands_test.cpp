#include "network/bridge.h"
#include "network/net.h"
#include "network/settings.h"
#include "network/tests/sandbox.h"
#include "network/tests/test_codes.h"
#include "platform/tests/fake_app.h"
#include "shell/context.h"
#include "shell/network_commands.h"
#include "shell/tests/command_calls.h"

#include <gtest/gtest.h>

using namespace morvessa;
using namespace morvessa::network::testkit;
using nlohmann::json;

namespace {

class NetworkCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(network::net::proxy_alive()) << "something listens on the daemon's proxy port";
    }
    const shell::Command& command(const std::string& name) {
        return morvessa::testing::command_named(commands, name);
    }
    Result<json> call(const std::string& name, const json& args = json::object()) {
        return morvessa::testing::call_command(commands, context, name, args);
    }

    Sandbox sandbox;
    morvessa::testing::FakeApp app;
    shell::Context context{app};
    std::vector<shell::Command> commands = shell::network_commands();
};

} // namespace

TEST_F(NetworkCommandsTest, TableEntries) {
    const std::vector<std::pair<std::string, shell::Runs>> expected = {
        {"accept_enrollment", shell::Runs::Async},
        {"saved_server", shell::Runs::Main},
        {"peers", shell::Runs::Main},
        {"bridge_to", shell::Runs::Main},
        {"peer_address", shell::Runs::Main},
    };
    ASSERT_EQ(commands.size(), expected.size());
    for (const auto& [name, runs] : expected)
        EXPECT_EQ(command(name).runs, runs) << name;
    EXPECT_FALSE(call("bridge_to", {{"host", "100.64.0.5"}, {"port", 65536}}).ok());
    EXPECT_FALSE(call("accept_enrollment", {{"text", "x"}}).ok());
}

TEST_F(NetworkCommandsTest, EnrollmentAnswersTheOutcomeAndTheServerIsSaved) {
    EXPECT_EQ(*call("saved_server"), nullptr);
    EXPECT_EQ(*call("peers"), json::array());
    EXPECT_EQ(*call("peer_address", {{"host", "home-box"}}), nullptr);

    auto text = code_for(good_payload()) + "\nserver: http://10.0.0.2:8000\ntoken: t-1\n";
    auto answer = call("accept_enrollment", {{"text", text}, {"name", "Рабочий мак"}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ((*answer)["title"], "Рабочий мак");
    EXPECT_EQ((*answer)["host"], std::string(network::settings::net_gateway()));
    EXPECT_EQ((*answer)["others"], json::array());
    EXPECT_EQ((*answer)["server_host"], nullptr);
    EXPECT_EQ((*answer)["server_url"], "http://10.0.0.2:8000");
    EXPECT_EQ((*answer)["token"], "t-1");
    EXPECT_TRUE((*answer)["next_step"].get<std::string>().starts_with("Код проверен."));
    EXPECT_EQ(answer->size(), 7u);
    ASSERT_EQ(app.events().size(), 2u);
    EXPECT_EQ(app.events()[0].first, "enroll-progress");
    EXPECT_EQ(app.events()[0].second, "Поднимаю частную сеть…");
    EXPECT_EQ(*call("saved_server"), "http://10.0.0.2:8000");

    auto refused = call("accept_enrollment", {{"text", "morvessa://enroll/a.b"}, {"name", ""}});
    EXPECT_EQ(refused.error(), "Неверный код");
}

TEST_F(NetworkCommandsTest, DaemonStartsAtProgramStartOnlyWhenItsProxyIsSilent) {
    shell::start_network_daemon(context);
    EXPECT_TRUE(network::net::proxy_alive());
    shell::start_network_daemon(context);
    EXPECT_EQ(sandbox.calls_of("tailscaled").size(), 1u);
}
