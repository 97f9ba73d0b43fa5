/*
 * Checks the HTTP client against a scripted local server, from both ends: what the client returns
 * for good and bad answers, and what the server saw of its requests. The bad answers cover error
 * statuses, bodies that are not JSON, an oversized body and a port without a server. Joining of
 * the base address and path is checked on its own, without any network.
 */
#include "notifications/server_client.h"
#include "notifications/tests/scripted_server.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace morvessa::notifications {
namespace {

using testing::ScriptedAnswer;
using testing::ScriptedServer;

const std::string kClientId = "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b";

TEST(ServerClient, GetSendsTheKeyAndChecksStatusAndJson) {
    ScriptedServer server;
    server.on("GET /api/tasks", R"([{"id":"t1"}])");
    server.on("GET /api/dashboard", R"({"detail":"нет"})", 401);
    server.on("GET /api/reminders", "<html>not json</html>");
    // 204 is a success status, so the failure expected below has to come from the empty body.
    server.on("GET /api/empty", "", 204);
    // About 17 MiB of spaces between brackets is still valid JSON, an empty array. Only its size
    // can make the client refuse it.
    server.on("GET /api/huge", "[" + std::string(17 * 1024 * 1024, ' ') + "]");
    server.on("GET /api/moved", [](const auto&) {
        return ScriptedAnswer{302, R"({"moved":true})", "/api/tasks"};
    });
    ServerClient client;
    // The base ends in two slashes, yet the server must see "/api/tasks" with a single one, as
    // checked at the end.
    Config config{server.base() + "//", "ключ", "abc", kClientId};

    auto tasks = client.get(config, "/api/tasks");
    ASSERT_TRUE(tasks.ok()) << tasks.error();
    EXPECT_EQ(*tasks, nlohmann::json::parse(R"([{"id":"t1"}])"));
    EXPECT_FALSE(client.get(config, "/api/dashboard").ok());
    EXPECT_FALSE(client.get(config, "/api/reminders").ok());
    EXPECT_FALSE(client.get(config, "/api/empty").ok());
    EXPECT_FALSE(client.get(config, "/api/huge").ok());
    // A redirect is an answer like any other; its target is not fetched.
    auto moved = client.get(config, "/api/moved");
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ((*moved)["moved"], true);

    auto requests = server.requests();
    // One request for each of the six calls. A followed redirect would add a seventh.
    ASSERT_EQ(requests.size(), 6u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.authorization, "Bearer ключ");
    }
    EXPECT_EQ(requests[0].path, "/api/tasks");
    EXPECT_EQ(requests[5].path, "/api/moved");
}

TEST(ServerClient, IgnoresProxySettingsAndFailsWithoutAServer) {
    ScriptedServer server;
    server.on("GET /api/tasks", "[]");
    // A proxy that does not exist: a client that used it would fail.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
        ::setenv(name, "http://127.0.0.1:9", 1);
    ServerClient client;
    EXPECT_TRUE(client.get({server.base(), "k", "abc", kClientId}, "/api/tasks").ok());
    // With nothing listening on that port the client has to return an error result instead of
    // throwing.
    EXPECT_FALSE(client.get({"http://127.0.0.1:9", "k", "abc", kClientId}, "/api/tasks").ok());
}

TEST(ServerClient, AcknowledgesWithClientIdAndIds) {
    ScriptedServer server;
    // An empty body is enough here, unlike for get(): the acknowledgement is judged without
    // parsing JSON.
    server.on("POST /api/notifications/mail/ack", "");
    ServerClient client;
    Config config{server.base(), "k", "abc", kClientId};
    EXPECT_TRUE(client.acknowledge(config, {"m1", "m2"}));
    // Replaces the first script, so the same route now fails and acknowledge() has to report it.
    server.on("POST /api/notifications/mail/ack", R"({"detail":"сбой"})", 500);
    EXPECT_FALSE(client.acknowledge(config, {"m3"}));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].content_type, "application/json");
    EXPECT_EQ(requests[0].authorization, "Bearer k");
    // Compared as text, so the key order and the absence of spaces count too.
    EXPECT_EQ(requests[0].body, R"({"client_id":")" + kClientId + R"(","ids":["m1","m2"]})");
    EXPECT_EQ(mail_path(config), "/api/notifications/mail?client_id=" + kClientId);
}

TEST(ServerClient, JoinsBaseAndPath) {
    EXPECT_EQ(server_url("http://h:8000", "/api/x"), "http://h:8000/api/x");
    // All trailing slashes go, however many there are, while a path prefix in the base is kept.
    EXPECT_EQ(server_url("http://h:8000///", "/api/x"), "http://h:8000/api/x");
    EXPECT_EQ(server_url("http://h/prefix/", "/api/x"), "http://h/prefix/api/x");
}

} // namespace
} // namespace morvessa::notifications
