#include "network/bridge.h"
#include "network/net.h"
#include "network/peers.h"
#include "network/tests/sandbox.h"
#include "network/tests/socket_util.h"
#include "platform/atomic_file.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <optional>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morvessa;
using namespace morvessa::network;
using namespace morvessa::network::testkit;

namespace {

constexpr const char* established = "HTTP/1.1 200 Connection established\r\n\r\n";

// A proxy on the daemon's port that records each CONNECT head, answers `reply`, and then
// plays the peer with `peer`.
class ScriptedProxy {
public:
    using Peer = std::function<void(int fd)>;
    ScriptedProxy(std::string reply, Peer peer)
        : listener_(net::proxy_port, [this, reply, peer](int fd) {
              auto head = read_head(fd);
              {
                  std::lock_guard lock(mutex_);
                  heads_.push_back(head);
              }
              send_text(fd, reply);
              if (peer)
                  peer(fd);
              ::close(fd);
          }) {}

    std::vector<std::string> heads() {
        std::lock_guard lock(mutex_);
        return heads_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> heads_;
    Listener listener_;
};

// The peer side of a tunnel: answers each request with "you sent: " and its bytes.
void echo_request(int fd) {
    auto request = read_head(fd);
    send_text(fd, "you sent: " + request);
}

std::string exchange(const std::string& request) {
    int fd = connect_to(net::bridge_port);
    EXPECT_GE(fd, 0);
    send_text(fd, request);
    auto answer = read_all(fd);
    ::close(fd);
    return answer;
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(net::proxy_alive()) << "something already listens on the daemon's proxy port";
    }
};

} // namespace

// Whoever holds the port would receive every request of the page, access key included.
TEST_F(BridgeTest, RefusesWhileAnotherProgramHoldsThePort) {
    {
        std::optional<Listener> squatter;
        try {
            squatter.emplace(net::bridge_port, [](int fd) { ::close(fd); });
        } catch (const std::exception&) {
            GTEST_SKIP() << "the port is taken already, perhaps by this process's bridge";
        }
        auto answer = net::bridge_to("100.64.0.7", 8000);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error(), net::bridge_port_taken);
    }
    ScriptedProxy proxy(established, echo_request);
    auto answer = net::bridge_to("100.64.0.7", 8000);
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, "http://127.0.0.1:8019");
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), "you sent: GET / HTTP/1.1\r\n\r\n");
}

TEST_F(BridgeTest, CarriesARequestThroughTheProxyByteForByte) {
    ScriptedProxy proxy(established, echo_request);
    EXPECT_EQ(*net::bridge_to("100.64.0.7", 8000), "http://127.0.0.1:8019");
    std::string request =
        "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:8019\r\nX-Bytes: \x01\xFF\r\n\r\n";
    EXPECT_EQ(exchange(request), "you sent: " + request);
    EXPECT_EQ(proxy.heads(), std::vector<std::string>{"CONNECT 100.64.0.7:8000 HTTP/1.1\r\nHost: "
                                                      "100.64.0.7:8000\r\n\r\n"});
}

TEST_F(BridgeTest, KeepsTunnelBytesThatFollowTheReplyAtOnce) {
    ScriptedProxy proxy(std::string(established) + "early bytes", nullptr);
    net::bridge_to("127.0.0.1", 1);
    EXPECT_EQ(exchange(""), "early bytes");
}

TEST_F(BridgeTest, NewDestinationAppliesToLaterConnectionsOnly) {
    ScriptedProxy proxy(established, [](int fd) {
        while (true) {
            auto request = read_head(fd);
            if (request.empty())
                break;
            send_text(fd, "you sent: " + request);
        }
    });
    net::bridge_to("100.64.0.7", 8000);
    int open = connect_to(net::bridge_port);
    send_text(open, "first\r\n\r\n");
    EXPECT_EQ(read_all(open, 19), "you sent: first\r\n\r\n");

    net::bridge_to("100.64.0.7", 9000);
    int later = connect_to(net::bridge_port);
    send_text(later, "second\r\n\r\n");
    EXPECT_EQ(read_all(later, 20), "you sent: second\r\n\r\n");
    ::close(later);
    send_text(open, "again\r\n\r\n");
    EXPECT_EQ(read_all(open, 19), "you sent: again\r\n\r\n");
    ::close(open);
    auto heads = proxy.heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_TRUE(heads[0].starts_with("CONNECT 100.64.0.7:8000 "));
    EXPECT_TRUE(heads[1].starts_with("CONNECT 100.64.0.7:9000 "));
}

TEST_F(BridgeTest, ClosesTheClientWhenTheProxyRefuses) {
    for (std::string reply :
         {std::string("HTTP/1.0 200 Connection established\r\n\r\n"),
          std::string("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"),
          std::string("HTTP/1.1 20"), "HTTP/1.1 200 " + std::string(9000, 'x')}) {
        ScriptedProxy proxy(reply, [](int fd) { send_text(fd, "tunnel data"); });
        net::bridge_to("127.0.0.1", 8000);
        EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), "") << reply.substr(0, 40);
    }
}

TEST_F(BridgeTest, ClosesTheClientWithoutAProxyOrADestination) {
    net::bridge_to("127.0.0.1", 8000);
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), "");

    ScriptedProxy proxy(established, echo_request);
    for (const char* destination : {"", "127.0.0.1:8000\r\nX-Injected: 1"}) {
        {
            std::lock_guard lock(net::target().mutex);
            net::target().destination = destination;
        }
        EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), "");
    }
    EXPECT_TRUE(proxy.heads().empty());
}

TEST_F(BridgeTest, ClientThatHalfClosesStillGetsTheWholeAnswer) {
    const std::string answer(300000, 'a');
    ScriptedProxy proxy(established, [&](int fd) {
        auto request = read_all(fd); // until the client's half-close arrives
        if (request == "upload")
            send_text(fd, answer);
    });
    net::bridge_to("127.0.0.1", 8000);
    int fd = connect_to(net::bridge_port);
    send_text(fd, "upload");
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(read_all(fd).size(), answer.size());
    ::close(fd);
}

TEST_F(BridgeTest, RefusesTinyproxyWhichAnswersHttp10) {
    Sandbox sandbox(false);
    auto config = sandbox.root() / "tinyproxy.conf";
    std::ofstream(config) << "Port " << net::proxy_port
                          << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nLogLevel Error\n";
    pid_t pid = fork();
    if (pid == 0) {
        ::execl("/usr/bin/tinyproxy", "tinyproxy", "-d", "-c", config.c_str(), nullptr);
        ::_exit(127);
    }
    ASSERT_TRUE(eventually([] { return net::proxy_alive(); }));
    Listener server(0, [](int fd) {
        echo_request(fd);
        ::close(fd);
    });

    // tinyproxy itself tunnels, with a reply the bridge does not take.
    int direct = connect_to(net::proxy_port);
    auto target = "127.0.0.1:" + std::to_string(server.port());
    send_text(direct, "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
    EXPECT_TRUE(read_head(direct).starts_with("HTTP/1.0 200"));
    ::close(direct);

    net::bridge_to("127.0.0.1", server.port());
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), "");

    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(eventually([] { return !net::proxy_alive(); }));
}

TEST_F(BridgeTest, ReachesAnHttpServerBehindTheStandInDaemon) {
    Sandbox sandbox;
    sandbox.write_scenario(
        {{"peers",
          {{"nodekey:1",
            {{"DNSName", "home-box.tail.test."}, {"TailscaleIPs", {"100.64.0.5"}}}}}}});
    std::filesystem::create_directories(sandbox.client_dir());
    ASSERT_TRUE(
        platform::write_file_atomic(sandbox.client_dir() / "state", R"({"joined":true})").ok());
    sandbox.start_daemon();

    httplib::Server server;
    server.Get("/api/health", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("ok " + request.get_header_value("Host"), "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    auto address = net::peer_address("home-box.example.org");
    ASSERT_EQ(address, "100.64.0.5");
    EXPECT_EQ(*net::bridge_to(*address, static_cast<uint16_t>(port)), "http://127.0.0.1:8019");
    httplib::Client client("127.0.0.1", net::bridge_port);
    for (int i = 0; i < 3; ++i) {
        auto response = client.Get("/api/health");
        EXPECT_TRUE(response) << httplib::to_string(response.error()) << " request " << i;
        if (!response)
            break;
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, "ok 127.0.0.1:8019");
    }
    server.stop();
    serving.join();
}
