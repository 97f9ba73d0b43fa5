/*
 * Runs a real HTTP server on its own thread, so the client under test goes through actual sockets.
 * A request is stored first, then matched by method and path against the scripts set with on(),
 * and the script's answer goes back as JSON. Handlers run outside the test's thread, so mutex_
 * guards the scripts and the stored requests. A test builds the server, sets scripts, drives the
 * client and then reads what arrived.
 */
#pragma once

// An assistant server on 127.0.0.1 for the worker's tests: each path answers what the
// test scripted, and every request is recorded.

#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvessa::testing {

struct RecordedRequest {
    std::string method;
    std::string path; // with the query, as sent
    std::string authorization;
    std::string content_type;
    std::string body;
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string location; // sent as Location when not empty
};

class ScriptedServer {
public:
    using Script = std::function<ScriptedAnswer(const RecordedRequest&)>;

    ScriptedServer() {
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            RecordedRequest recorded{request.method, request.target,
                                     request.get_header_value("Authorization"),
                                     request.get_header_value("Content-Type"), request.body};
            // The script is copied under the lock and called after its release, so it can lock its
            // own state or call on() without a deadlock.
            Script script;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(recorded);
                // The key has no query: GET /api/tasks?x=1 is recorded with its query but finds
                // the script for "GET /api/tasks".
                auto it = scripts_.find(request.method + " " + request.path);
                if (it != scripts_.end())
                    script = it->second;
            }
            // A route without a script gets 404, so a forgotten one shows up as a failed request.
            ScriptedAnswer answer = script ? script(recorded) : ScriptedAnswer{404, "{}"};
            response.status = answer.status;
            if (!answer.location.empty())
                response.set_header("Location", answer.location);
            response.set_content(answer.body, "application/json");
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        // Binding before the thread starts settles port_ before base() can be read.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that is already accepting.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        server_.stop();
        // listen_after_bind() returns once the server is stopped. A thread still joinable at its
        // destruction would end the process.
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // `route` is "METHOD /path" without the query.
    void on(const std::string& route, Script script) {
        std::lock_guard lock(mutex_);
        // Setting a route again replaces its script, so a test can change the answer between
        // calls.
        scripts_[route] = std::move(script);
    }
    void on(const std::string& route, std::string body, int status = 200) {
        on(route, [body = std::move(body), status](const RecordedRequest&) {
            return ScriptedAnswer{status, body};
        });
    }

    std::vector<RecordedRequest> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The paths requested so far, without their queries, then forgets them.
    std::vector<std::string> take_routes() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> routes;
        // Without a '?' find() gives npos and substr() keeps the whole path.
        for (const auto& request : requests_)
            routes.push_back(request.method + " " + request.path.substr(0, request.path.find('?')));
        requests_.clear();
        return routes;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Script> scripts_;
    std::vector<RecordedRequest> requests_;
};

} // namespace morvessa::testing
