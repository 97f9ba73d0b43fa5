/*
 * Checks both sides of the response size limit against a real HTTP server on the loopback
 * interface, which listens on a thread of its own during the test.
 */
#include "platform/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace morvessa::platform;

TEST(Http, AnswersLongerThanTheLimitFail) {
    httplib::Server server;
    server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(200000, 'x'), "text/plain");
    });
    // The port is bound before the thread starts, so its number is known here and no fixed port is
    // needed.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/big";
    // A limit of 0 lets the whole 200000-byte body through, and so does a limit of exactly its
    // size; one byte less makes the request fail.
    for (std::size_t limit : {std::size_t{0}, std::size_t{200000}}) {
        request.max_body = limit;
        auto response = http_request(request);
        ASSERT_TRUE(response.ok()) << response.error();
        EXPECT_EQ(response->body.size(), 200000u);
    }
    request.max_body = 199999;
    EXPECT_FALSE(http_request(request).ok());

    server.stop();
    thread.join();
}
