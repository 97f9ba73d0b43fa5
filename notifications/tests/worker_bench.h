/*
 * Gives worker tests a complete small world in which time passes only when told to. SetUp installs
 * the recording centre, scripts default answers on the server and puts a config into the slot; a
 * test then builds a WorkerLoop over the slot and environment() and drives it cycle by cycle. The
 * centre and the worker read the same clock, so scheduled deliveries and the worker's decisions
 * agree on the time. Results are read from the centre, the server, the recorded snapshots and the
 * marks on disk.
 */
#pragma once

// The worker's test bench: a scripted assistant server, the real notification functions
// over a recording centre, a clock the test moves, and a private data folder.

#include "notifications/notification_worker.h"
#include "notifications/system_notifications.h"
#include "notifications/tests/recording_center.h"
#include "notifications/tests/scripted_server.h"
#include "platform/atomic_file.h"

#include <atomic>
#include <date/date.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvessa::notifications::bench {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::RecordedRequest;
using testing::RecordingCenter;
using testing::ScriptedAnswer;
using testing::ScriptedServer;
using ::testing::UnorderedElementsAreArray;

inline constexpr std::int64_t kStart = 1750000000; // 2025-06-15T15:06:40Z
inline const std::string kScope = "1a2b3c4d";
inline const std::string kToken = "secret-key-7f3a9";
inline const std::string kClientId = "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b";

// The form the server's answers use for times: kStart becomes 2025-06-15T15:06:40Z.
inline std::string iso(std::int64_t unix_seconds) {
    return date::format("%FT%TZ", date::sys_seconds{std::chrono::seconds{unix_seconds}});
}

// The server's side of the mail-announcement queue: lists what this client has not
// acknowledged yet, forgets what it acknowledged while acknowledgements are accepted.
struct MailQueue {
    // The handlers run on the server's threads while the test changes the fields, so both sides
    // need this lock.
    std::mutex mutex;
    std::vector<std::string> waiting;
    json messages = json::array();
    bool accept_ack = true;

    void serve(ScriptedServer& server) {
        server.on("GET /api/notifications/mail", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            // Acknowledging shortens only ids; messages goes out as the test set it.
            return ScriptedAnswer{200, json{{"ids", waiting}, {"messages", messages}}.dump()};
        });
        server.on("POST /api/notifications/mail/ack", [this](const RecordedRequest& request) {
            std::lock_guard lock(mutex);
            // A refused acknowledgement leaves waiting untouched, so the next request lists the
            // same ids again.
            if (!accept_ack)
                return ScriptedAnswer{503, R"({"detail":"занято"})"};
            json acknowledged = json::parse(request.body);
            for (const auto& id : acknowledged["ids"])
                std::erase(waiting, id.get<std::string>());
            return ScriptedAnswer{200, "{}"};
        });
    }
};

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side in separate folders.
        // Leftovers under the same name are removed, so marks from an earlier run cannot leak in.
        dir = fs::temp_directory_path() /
              ("worker-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        // Set before the centre is installed, so it runs on the test's time from its first use.
        center->clock = [this] { return clock.load(); };
        use_notification_center(center);

        mail.serve(server);
        // An empty agenda by default: a test that says nothing about it gets no meetings, tasks or
        // reminders.
        serve_agenda(json::array(), json::array(), json::array());
        server.on(
            "GET /api/dashboard",
            json{{"events", json::array()}, {"mail", {{"unread", 3}}}, {"urgent", {1}}}.dump());
        slot->set(config());
    }
    void TearDown() override {
        use_notification_center(nullptr);
        fs::remove_all(dir);
    }

    Config config(const std::string& scope = kScope, const std::string& token = kToken) {
        // The trailing slash makes the worker's requests pass through the joining of base and path
        // as well.
        return {server.base() + "/", token, scope, kClientId};
    }

    // The callbacks hold this fixture's address, so an environment or a loop built from it must
    // not outlive the test.
    WorkerEnvironment environment() {
        // The real notification functions, over the recording centre.
        WorkerEnvironment env = system_environment();
        env.companion_available = [this] { return widget_installed; };
        env.update_companion_snapshot = [this](const std::optional<std::string>& snapshot) {
            // An empty optional is recorded too, so a test can tell "called without a snapshot"
            // from "not called".
            snapshots.push_back(snapshot);
        };
        env.now = [this] { return clock.load(); };
        env.sleep = [this](std::chrono::milliseconds duration) {
            // Returns at once and only moves the clock, in whole seconds: 61000 ms adds 61, while
            // 999 ms adds nothing.
            clock += duration.count() / 1000;
            ++sleeps;
            // Runs after the clock has moved and receives the number of the pause, starting at 1,
            // so a test can change things between cycles.
            if (during_sleep)
                during_sleep(sleeps);
        };
        return env;
    }

    // Calling it again replaces all three answers. Events are wrapped in an object with "ok",
    // while tasks and reminders are bare arrays.
    void serve_agenda(json events, json tasks, json reminders) {
        server.on("GET /api/calendar/events",
                  json{{"ok", true}, {"events", std::move(events)}}.dump());
        server.on("GET /api/tasks", tasks.dump());
        server.on("GET /api/reminders", reminders.dump());
    }

    // Moves the clock on and runs one cycle, as the pause would.
    void next_cycle(WorkerLoop& loop, std::int64_t seconds = 61) {
        // The clock moves first, so what fell due during the pause is delivered before the cycle
        // looks at the centre.
        clock += seconds;
        center->deliver_due();
        loop.cycle();
    }

    std::vector<platform::NotificationRequest> added_with_prefix(const std::string& prefix) {
        std::vector<platform::NotificationRequest> matching;
        for (auto& request : center->take_added())
            if (request.identifier.starts_with(prefix))
                matching.push_back(std::move(request));
        return matching;
    }

    Marks marks_on_disk(const std::string& scope = kScope) {
        // Found through XDG_DATA_HOME, which SetUp points into the private folder.
        auto text = platform::read_file(*marks_file(scope));
        EXPECT_TRUE(text.ok());
        // After a failed read the empty text goes to the parser, and the caller gets empty marks
        // instead of a crash; the test is already marked as failed.
        auto marks = parse_marks(text.ok() ? *text : "");
        EXPECT_TRUE(marks);
        return marks.value_or(Marks{});
    }

    fs::path dir;
    MailQueue mail;
    // Declared after mail, so it is destroyed first: its handlers point into mail and must have
    // stopped by then.
    ScriptedServer server;
    std::shared_ptr<RecordingCenter> center = std::make_shared<RecordingCenter>();
    std::shared_ptr<Worker> slot = std::make_shared<Worker>();
    // Atomic because the clock may be read from another thread while the test moves it.
    std::atomic<std::int64_t> clock{kStart};
    bool widget_installed = true;
    std::vector<std::optional<std::string>> snapshots;
    int sleeps = 0;
    std::function<void(int)> during_sleep;
};

inline std::vector<std::string>
identifiers(const std::vector<platform::NotificationRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& request : requests)
        out.push_back(request.identifier);
    return out;
}

} // namespace morvessa::notifications::bench
