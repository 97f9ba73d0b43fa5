#include "network/join.h"
#include "network/net.h"
#include "network/peers.h"
#include "network/settings.h"
#include "network/tests/sandbox.h"
#include "network/tests/test_codes.h"
#include "platform/atomic_file.h"
#include "platform/tests/fake_app.h"

#include <gtest/gtest.h>

using namespace morvessa;
using namespace morvessa::network;
using namespace morvessa::network::testkit;
using nlohmann::json;

namespace {

std::vector<std::string> progress_texts(morvessa::testing::FakeApp& app) {
    std::vector<std::string> texts;
    for (const auto& [event, payload] : app.events()) {
        EXPECT_EQ(event, "enroll-progress");
        texts.push_back(payload.get<std::string>());
    }
    return texts;
}

std::string enrollment_text() {
    auto payload = good_payload();
    payload["client"] = "cl-9";
    return code_for(payload) + "\n" +
           code_for(json{{"v", 1},
                         {"login_server", payload["login_server"]},
                         {"authkey", payload["authkey"]},
                         {"device", "server"},
                         {"hostname", "home-box"}}) +
           "\ntoken: key-42\n";
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(net::proxy_alive()) << "something already listens on the daemon's proxy port";
    }
    Sandbox sandbox;
    morvessa::testing::FakeApp app;
};

} // namespace

TEST_F(ClientTest, SpawnDaemonStartsItWithItsArgumentsAndWaitsForTheProxy) {
    auto pid = net::spawn_daemon();
    ASSERT_TRUE(pid);
    EXPECT_TRUE(net::proxy_alive());
    auto dir = sandbox.client_dir();
    EXPECT_EQ(net::data_dir(), dir);
    EXPECT_EQ(net::socket(), dir / "socket");
    // The device's identity and the control socket are this user's alone.
    EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
    auto starts = sandbox.calls_of("tailscaled");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["args"],
              json({"--tun=userspace-networking", "--no-logs-no-support",
                    "--socket=" + (dir / "socket").string(), "--state=" + (dir / "state").string(),
                    "--outbound-http-proxy-listen=127.0.0.1:41641"}));
    EXPECT_TRUE(eventually([&] {
        auto log = platform::read_file(dir / "network.log");
        return log && log->find("standin tailscaled listening") != std::string::npos;
    }));

    // Program start reuses the running daemon.
    EXPECT_EQ(net::start_daemon_unless_running(), std::nullopt);
    EXPECT_EQ(sandbox.calls_of("tailscaled").size(), 1u);
}

TEST_F(ClientTest, SpawnDaemonNeedsTheExecutableAndAHome) {
    std::filesystem::remove(sandbox.resources() / "tailscaled");
    EXPECT_EQ(net::spawn_daemon(), std::nullopt);
    ::unsetenv("HOME");
    EXPECT_EQ(net::data_dir(), std::nullopt);
    EXPECT_EQ(net::socket(), std::nullopt);
}

TEST_F(ClientTest, EnrollmentJoinsTheNetworkAndRemembersTheServer) {
    sandbox.set_computer_name("Мак MacBook Pro");
    auto outcome = net::accept_enrollment(app, enrollment_text(), "");
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(progress_texts(app),
              (std::vector<std::string>{"Поднимаю частную сеть…", "Вхожу в сеть по коду…"}));

    auto dir = sandbox.client_dir();
    auto ups = sandbox.calls_of("tailscale");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0]["args"],
              json({"--socket=" + (dir / "socket").string(), "up",
                    "--login-server=https://" + std::string(settings::net_gateway()),
                    "--authkey=file:" + (dir / "up-authkey").string(), "--hostname=macbook-pro",
                    "--accept-dns=true", "--timeout=60s"}));
    // The key reached the client through a private file, never its command line, and the
    // file is gone again.
    auto state = json::parse(platform::read_file(dir / "state").value());
    EXPECT_EQ(state["authkey"], std::string(settings::preauth_prefix()) + "k3y");
    EXPECT_FALSE(std::filesystem::exists(dir / "up-authkey"));
    EXPECT_EQ(platform::read_file(dir / "joined").value(), "1");
    EXPECT_EQ(accept::saved_server(), "http://home-box:8000");

    auto answer = net::to_json(*outcome);
    EXPECT_EQ(answer.dump(), nlohmann::ordered_json({{"title", "macbook-pro"},
                                                     {"host", std::string(settings::net_gateway())},
                                                     {"others", {"home-box"}},
                                                     {"server_host", "home-box"},
                                                     {"server_url", nullptr},
                                                     {"token", "key-42"},
                                                     {"next_step", outcome->next_step}})
                                 .dump());
    EXPECT_TRUE(outcome->next_step.starts_with("Код проверен. Это устройство — «macbook-pro»"));
}

TEST_F(ClientTest, EnrollmentWithARunningDaemonStartsNoOther) {
    sandbox.start_daemon();
    ASSERT_TRUE(net::accept_enrollment(app, enrollment_text(), "mac").ok());
    EXPECT_EQ(sandbox.calls_of("tailscaled").size(), 1u);
}

TEST_F(ClientTest, FailedLoginStillSucceedsOnceTheDeviceRuns) {
    sandbox.write_scenario({{"up", {{"exit", 1}, {"stderr", "timeout waiting for login\n"}}},
                            {"running_after_checks", 3}});
    auto started = std::chrono::steady_clock::now();
    auto outcome = net::accept_enrollment(app, enrollment_text(), "mac");
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(progress_texts(app).back(), "Проверяю, зарегистрировалось ли устройство…");
    auto calls = sandbox.calls_of("tailscale");
    ASSERT_EQ(calls.size(), 4u); // up and three checks
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_EQ(calls[i]["args"], json({"--socket=" + (sandbox.client_dir() / "socket").string(),
                                          "status", "--json"}));
    EXPECT_TRUE(std::filesystem::exists(sandbox.client_dir() / "joined"));
}

TEST_F(ClientTest, UsedKeyIsReportedAfterTheChecksAndALogout) {
    sandbox.write_scenario(
        {{"up",
          {{"exit", 1},
           {"stdout", "Logging in...\n"},
           {"stderr",
            "backend error: invalid key: unable to validate API key (Pre Auth Key)\n"}}}});
    auto outcome = net::accept_enrollment(app, enrollment_text(), "mac");
    EXPECT_EQ(outcome.error(),
              "Код недействителен — скорее всего, уже использован. Запросите новый");
    auto calls = sandbox.calls_of("tailscale");
    ASSERT_EQ(calls.size(), 32u); // up, 30 checks, logout
    EXPECT_EQ(calls.back()["args"][1], "logout");
    EXPECT_FALSE(std::filesystem::exists(sandbox.client_dir() / "joined"));
    EXPECT_FALSE(std::filesystem::exists(sandbox.support() / "network.json"));
}

TEST_F(ClientTest, EnrollmentRefusals) {
    auto forged = KeyPair::generate().code(good_payload().dump());
    EXPECT_EQ(net::accept_enrollment(app, forged, "mac").error(), "Код не от Morvessa");
    EXPECT_TRUE(app.events().empty());
    EXPECT_TRUE(sandbox.calls().empty());

    std::filesystem::remove(sandbox.resources() / "tailscale");
    EXPECT_EQ(net::accept_enrollment(app, enrollment_text(), "mac").error(),
              "сетевой клиент не найден в пакете");
    EXPECT_TRUE(app.events().empty());
}

TEST_F(ClientTest, EnrollmentWithoutAHomeHasNowhereToKeepTheState) {
    ::unsetenv("HOME");
    EXPECT_EQ(net::accept_enrollment(app, enrollment_text(), "mac").error(),
              "некуда положить состояние сети");
    EXPECT_EQ(progress_texts(app).size(), 2u);
}

TEST(JoinFailureMessage, ChosenFromTheClientOutput) {
    struct Case {
        const char* out;
        const char* err;
        const char* message;
    } cases[] = {
        {"", "invalid PreAuth key",
         "Код недействителен — скорее всего, уже использован. Запросите новый"},
        {"key already", "USED", "Код уже использован — запросите новый"},
        {"", "already registered",
         "Не удалось войти в сеть. Попробуйте ещё раз или запросите новый код"},
        {"Unsupported client", "", "Обновите приложение: сервер сети не принимает эту версию"},
        {"", "failed to connect to local tailscaled",
         "Не удалось связаться с сервером, проверьте интернет"},
        {"time", "out", "Не удалось войти в сеть. Попробуйте ещё раз или запросите новый код"},
        {"", "", "Не удалось войти в сеть. Попробуйте ещё раз или запросите новый код"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::join_failure_message(c.out, c.err), c.message) << c.out << "|" << c.err;
}

TEST_F(ClientTest, PeersComeFromTheClientStatus) {
    EXPECT_TRUE(net::peers().empty()) << "no daemon";
    EXPECT_EQ(net::peer_address("home-box"), std::nullopt);

    sandbox.write_scenario(
        {{"peers",
          {{"nodekey:1",
            {{"DNSName", "home-box.tail.test."}, {"TailscaleIPs", {"100.64.0.5", "fd7a::5"}}}},
           {"nodekey:2", {{"HostName", "100"}, {"TailscaleIPs", {"100.64.0.6"}}}}}}});
    std::filesystem::create_directories(sandbox.client_dir());
    ASSERT_TRUE(
        platform::write_file_atomic(sandbox.client_dir() / "state", R"({"joined":true})").ok());
    sandbox.start_daemon();
    EXPECT_EQ(net::peers(), (std::vector<net::PeerEntry>{{"home-box.tail.test", "100.64.0.5"},
                                                         {"100", "100.64.0.6"}}));
    EXPECT_EQ(net::peer_address("HOME-BOX.other.example"), "100.64.0.5");
    EXPECT_EQ(net::peer_address("home-box"), "100.64.0.5");
    EXPECT_EQ(net::peer_address("100.64.0.5"), "100.64.0.6"); // only the first label counts
    EXPECT_EQ(net::peer_address("10.0.0.1"), std::nullopt);
}
