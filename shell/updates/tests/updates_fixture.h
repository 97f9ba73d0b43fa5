#pragma once

// A local update server and the update state of a program pointed at it.

#include "platform/tests/fake_app.h"
#include "shell/updates/tests/update_fixtures.h"
#include "shell/updates/update_state.h"
#include "testing/http_test_server.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace morvessa::testing {

using namespace std::chrono_literals;

inline int closed_port() {
    HttpTestServer probe;
    probe.start();
    int port = probe.port();
    probe.stop();
    return port;
}

template <class Condition> bool eventually(Condition done, std::chrono::milliseconds limit = 5s) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(5ms))
        if (done())
            return true;
    return done();
}

inline const nlohmann::json no_update = {
    {"currentVersion", "0.1.99"}, {"availableVersion", nullptr}, {"packageManaged", false}};

inline nlohmann::json offered(const std::string& version) {
    return {{"currentVersion", "0.1.99"}, {"availableVersion", version}, {"packageManaged", false}};
}

// A running program's view of updates: its update state with the settings pointed at a
// local update server, and an installation folder of its own.
class Updates : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/latest.json",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              std::lock_guard lock(mutex);
                              ++manifest_requests;
                              accept = req.get_header_value("Accept");
                              if (manifest_status == 204 || manifest_status >= 300)
                                  res.status = manifest_status;
                              else
                                  res.set_content(manifest, "application/json");
                          });
        server.server.Get("/package.tar.gz",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              std::unique_lock lock(mutex);
                              download_accept = req.get_header_value("Accept");
                              ++downloads;
                              released.wait(lock, [this] { return !hold_download; });
                              if (package_status != 200)
                                  res.status = package_status;
                              else
                                  res.set_content(package, "application/octet-stream");
                          });
        server.start();

        spit(installed / "morvessa", "#!/bin/sh\necho 0.1.99\n");
        fs::permissions(installed / "morvessa", fs::perms(0755));
        spit(installed / "resources" / "version.txt", "0.1.99");

        auto& settings = state.settings;
        settings.updater.endpoints = {"http://127.0.0.1:" + std::to_string(closed_port()) +
                                          "/latest.json",
                                      server.url("/latest.json")};
        settings.updater.public_key = keys.public_base64;
        settings.updater.current_version = "0.1.99";
        settings.updater.install_dir = installed;
        settings.retry_delays = {100ms, 200ms};
        settings.restart_delay = 100ms;
    }

    void TearDown() override {
        // The timer thread asks the application handle, which goes first.
        state.timer.stop();
        // A successful install restarts on a thread of its own a moment later.
        if (state.pending.installing) {
            EXPECT_TRUE(eventually([&] { return app.restarted.load(); }));
        }
        server.stop();
    }

    // Serves a manifest for `version` whose package holds an installation of that version,
    // signed as `sign` says.
    void offer(const std::string& version, const std::string& signature = "") {
        std::lock_guard lock(mutex);
        package = make_package(installation(version));
        nlohmann::json doc = {
            {"version", version},
            {"url", server.url("/package.tar.gz")},
            {"signature", signature.empty() ? base64(keys.sign(package)) : signature}};
        manifest = doc.dump();
        manifest_status = 200;
    }

    std::vector<std::pair<std::string, nlohmann::json>> events() {
        app.run_main_jobs(0);
        return app.events();
    }

    ScratchDir dir;
    KeyPair keys{dir.path / "keys"};
    fs::path installed = dir.path / "opt" / "morvessa";
    HttpTestServer server;
    std::mutex mutex;
    std::condition_variable released;
    std::string manifest, package, accept, download_accept;
    int manifest_status = 204, package_status = 200, manifest_requests = 0, downloads = 0;
    bool hold_download = false;

    // The state outlives the application handle, whose destructor waits for its tasks.
    updates::UpdateState state;
    FakeApp app;
};

} // namespace morvessa::testing
