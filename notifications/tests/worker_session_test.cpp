// The worker against the desktop's real notification centre: a private session bus with
// python3-dbusmock's notification server, whose log shows every Notify it received.

#include "notifications/notification_worker.h"
#include "notifications/system_notifications.h"
#include "notifications/tests/scripted_server.h"
#include "platform/atomic_file.h"
#include "platform/freedesktop/session_services.h"
#include "platform/process.h"

#include <csignal>
#include <date/date.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace morvessa::notifications {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PrivateSession {
public:
    explicit PrivateSession(const fs::path& dir) : dir_(dir) {
        // No service folders: nothing is started on demand.
        std::ofstream(dir_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir="
            << dir_.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        auto bus = platform::run_process(
            {{"/usr/bin/dbus-daemon", "--config-file=" + (dir_ / "bus.conf").string(), "--fork",
              "--print-address=1", "--print-pid=1"},
             "",
             std::chrono::seconds(10),
             {}});
        if (!bus || bus->exit_code != 0)
            return;
        std::istringstream lines(bus->out);
        std::string address;
        lines >> address >> bus_pid_;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        auto server = platform::spawn_detached(
            {"/usr/bin/python3", "-m", "dbusmock", "--session", "--template", "notification_daemon",
             "-p", R"({"capabilities": "body actions"})", "-l", log().string()},
            dir_ / "server.out");
        if (!server)
            return;
        server_pid_ = *server;
        auto waited = platform::run_process({{"/usr/bin/gdbus", "wait", "--session", "--timeout",
                                              "20", "org.freedesktop.Notifications"},
                                             "",
                                             std::chrono::seconds(25),
                                             {}});
        ready_ = waited && waited->exit_code == 0;
    }
    ~PrivateSession() {
        if (server_pid_ > 0) {
            ::kill(server_pid_, SIGTERM);
            ::waitpid(server_pid_, nullptr, 0);
        }
        if (bus_pid_ > 0)
            ::kill(bus_pid_, SIGTERM);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    bool ready() const { return ready_; }
    fs::path log() const { return dir_ / "notifications.log"; }

    // The server's log once it holds `count` Notify calls, or after 10 s. A body's line
    // break stays a line break in the log.
    std::string wait_for_notify(size_t count) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            auto text = platform::read_file(log());
            std::string all = text ? *text : "";
            size_t calls = 0;
            for (size_t at = all.find(" Notify "); at != std::string::npos;
                 at = all.find(" Notify ", at + 1))
                ++calls;
            if (calls >= count || std::chrono::steady_clock::now() > until)
                return all;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

private:
    fs::path dir_;
    int bus_pid_ = -1;
    int server_pid_ = -1;
    bool ready_ = false;
};

std::string iso(std::chrono::system_clock::time_point moment) {
    return date::format("%FT%TZ", date::floor<std::chrono::seconds>(moment));
}

TEST(WorkerSession, NewMailAndDueMeetingsReachTheDesktopNotificationServer) {
    fs::path dir = fs::temp_directory_path() / ("worker-session-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    PrivateSession session(dir);
    ASSERT_TRUE(session.ready()) << "no private session bus with a notification server";
    use_notification_center(platform::freedesktop::create_notification_center());

    testing::ScriptedServer server;
    server.on("GET /api/notifications/mail",
              json{{"ids", {"41", "42"}},
                   {"messages",
                    {{{"id", "41"},
                      {"sender", "Анна Петрова"},
                      {"subject", "План"},
                      {"preview", "Завтра в 10"}},
                     {{"id", "42"}, {"subject", "Без отправителя"}}}}}
                  .dump());
    server.on("POST /api/notifications/mail/ack", "{}");
    auto now = std::chrono::system_clock::now();
    server.on(
        "GET /api/calendar/events",
        json{{"ok", true},
             {"events",
              {{{"uid", "m"},
                {"start", iso(now + std::chrono::minutes(10))},
                {"summary", "Планёрка"}},
               {{"uid", "n"}, {"start", iso(now + std::chrono::hours(3))}, {"summary", "Позже"}}}}}
            .dump());
    server.on("GET /api/tasks", "[]");
    server.on("GET /api/reminders", "[]");

    auto slot = std::make_shared<Worker>();
    slot->set(Config{server.base(), "secret-key-7f3a9", "c0ffee",
                     "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b"});
    WorkerEnvironment environment = system_environment();
    environment.companion_available = [] { return false; };
    WorkerLoop(slot, environment).cycle();

    std::string all = session.wait_for_notify(3);
    EXPECT_NE(all.find(R"("Анна Петрова" "План
Завтра в 10")"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find(R"("Новая почта" "Без отправителя")"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("Встреча через 15 минут" "Планёрка")"), std::string::npos) << all;
    EXPECT_EQ(all.find("Позже"), std::string::npos) << "scheduled three hours ahead, not shown";

    use_notification_center(nullptr);
    fs::remove_all(dir);
}

} // namespace
} // namespace morvessa::notifications
