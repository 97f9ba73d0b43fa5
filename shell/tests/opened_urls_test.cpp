/*
 * Checks how file URLs become local paths and how enrolment codes, opened as links or inside
 * files, end in a saved server and a desktop notification. Each fixture test hands URLs to
 * handle_opened, waits for the app's tasks, then looks at the saved server or at the Notify calls
 * the session bus fixture recorded. The bus is brought up first in each of them, and only then is
 * the notification centre created.
 */
#include "network/accept.h"
#include "network/settings.h"
#include "network/tests/sandbox.h"
#include "network/tests/test_codes.h"
#include "notifications/system_notifications.h"
#include "platform/atomic_file.h"
#include "platform/freedesktop/tests/session_bus_fixture.h"
#include "platform/session_services.h"
#include "platform/tests/fake_app.h"
#include "shell/context.h"
#include "shell/opened_urls.h"

#include <gtest/gtest.h>
#include <thread>

using namespace morvessa;
using namespace morvessa::network::testkit;
using namespace std::chrono_literals;
using morvessa::testing::SessionBusFixture;

namespace {

class OpenedUrlsTest : public ::testing::Test {
protected:
    // Returns only after the app's tasks are done, so a test can read the saved server straight
    // away.
    void open(const std::vector<std::string>& urls) {
        shell::handle_opened(context, urls);
        app.wait_for_tasks();
    }
    // Not part of SetUp, because each test first starts a bus of its own and the centre has to be
    // created with that bus in place.
    void start_centre() {
        notifications::use_notification_center(platform::create_notification_center());
    }
    void TearDown() override { notifications::use_notification_center(nullptr); }

    Sandbox sandbox{false};
    morvessa::testing::FakeApp app;
    shell::Context context{app};
};

} // namespace

TEST(FileUrlPath, LocalPathsOnly) {
    // An absent path means the URL must be refused. The host may be missing, empty or "localhost"
    // in any case; another host or a user name is refused, and so are an empty path, the bare root
    // and an encoded NUL. Escapes are decoded once and a malformed one stays as written, so
    // "100%25%zz" gives "100%%zz"; the query and fragment are dropped.
    struct Case {
        const char* url;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///home/anna/enroll.txt", "/home/anna/enroll.txt"},
        {"file://localhost/tmp/a", "/tmp/a"},
        {"FILE://LocalHost/tmp/a", "/tmp/a"},
        {"file:/tmp/a", "/tmp/a"},
        {"file:///tmp/%D0%BA%D0%BE%D0%B4%20%D1%81%D0%B5%D1%82%D0%B8.txt?x#y", "/tmp/код сети.txt"},
        {"file:///tmp/100%25%zz", "/tmp/100%%zz"},
        {"file:///tmp/a%2Fb", "/tmp/a/b"},
        {"file://fileserver/share/enroll.txt", std::nullopt},
        {"file://user@localhost/tmp/a", std::nullopt},
        {"file://", std::nullopt},
        {"file:///", std::nullopt},
        {"file:///etc/passwd%00.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        auto path = shell::file_url_path(c.url);
        // Compared as text because path equality ignores repeated separators and would hide such a
        // difference.
        EXPECT_EQ(path ? std::optional(path->string()) : std::nullopt, c.path) << c.url;
    }
}

TEST_F(OpenedUrlsTest, LinkIsRememberedAndToldByANotification) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    // The notification below shows this name in lower case with the apostrophe and the space each
    // turned into a hyphen: "anna-s-laptop".
    sandbox.set_computer_name("Anna's Laptop");
    open({code_with({{"device", "server"}, {"hostname", "home-box"}})});

    // The host name from the code is saved as a full address, with the http scheme and port 8000.
    EXPECT_EQ(network::accept::saved_server(), "http://home-box:8000");
    auto calls = bus.wait_for_notify(1, 5s);
    // Stops the test here when nothing arrived, since the checks below index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].summary, "Устройство опознано");
    EXPECT_TRUE(calls[0].body.starts_with("Код проверен. Это устройство — «anna-s-laptop», сеть " +
                                          std::string(network::settings::net_gateway()) + "."))
        << calls[0].body;
    EXPECT_TRUE(app.events().empty()) << "the page is not told";
}

TEST_F(OpenedUrlsTest, FileWithAnEncodedNameIsRead) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    auto folder = sandbox.root() / "Загрузки";
    auto file = folder / "код сети.txt";
    // The code sits among other lines of text, and the server line beside it decides the saved
    // address.
    ASSERT_TRUE(platform::write_file_atomic(file, "Код:\n" + code_with() +
                                                      "\nserver: http://10.0.0.2:8000\n")
                    .ok());
    // The same folder and file names in percent-encoded form, with %20 for the space, so the file
    // is found only if the URL is decoded before it is opened.
    auto url = "file://" + (sandbox.root() / "%D0%97%D0%B0%D0%B3%D1%80%D1%83%D0%B7%D0%BA%D0%B8" /
                            "%D0%BA%D0%BE%D0%B4%20%D1%81%D0%B5%D1%82%D0%B8.txt")
                               .string();
    open({url});
    EXPECT_EQ(network::accept::saved_server(), "http://10.0.0.2:8000");
    auto calls = bus.wait_for_notify(1, 5s);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].summary, "Устройство опознано");
}

TEST_F(OpenedUrlsTest, RefusedLinkIsToldWithTheReason) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    // The expiry lies long in the past, so the code is refused for its age and the notification
    // has to say so.
    open({code_with({{"expires", "2001-01-01T00:00:00"}})});
    auto calls = bus.wait_for_notify(1, 5s);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].summary, "Подключение не выполнено");
    EXPECT_EQ(calls[0].body, "Срок кода истёк — запросите новый");
    EXPECT_EQ(network::accept::saved_server(), std::nullopt);
}

TEST_F(OpenedUrlsTest, UnreadableFilesAndForeignHostsAreSkippedSilently) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    // Its content is a usable code, so only the foreign host in the URL can be the reason it is
    // skipped.
    auto good = sandbox.root() / "good.txt";
    ASSERT_TRUE(platform::write_file_atomic(good, code_with()).ok());
    auto binary = sandbox.root() / "binary.txt";
    // This file holds a usable code too, but the bytes FF and FE never occur in UTF-8 text.
    ASSERT_TRUE(platform::write_file_atomic(binary, code_with() + "\n\xFF\xFE").ok());
    std::filesystem::create_directories(sandbox.root() / "folder");
    // /dev/zero has no end, so a reader that did not turn it away or limit itself would never
    // return.
    open({"file://fileserver" + good.string(), "file://" + binary.string(),
          "file://" + (sandbox.root() / "missing.txt").string(),
          "file://" + (sandbox.root() / "folder").string(), "file:///dev/zero"});
    // There is no event to wait for when nothing should happen, so a fixed pause gives a late
    // notification time to show up.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(bus.notify_calls().empty());
    EXPECT_FALSE(std::filesystem::exists(sandbox.support() / "network.json"));
}

TEST_F(OpenedUrlsTest, TwoLinksAtOnceLeaveOneNotification) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    // One good link and one broken link arrive in the same call.
    open(
        {code_with({{"device", "server"}, {"hostname", "first-box"}}), "morvessa://enroll/broken"});
    // The pause leaves room for a second notification, which would raise the count to two. The
    // saved server shows that the broken link did not undo the good one.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(bus.notify_calls().size(), 1u);
    EXPECT_EQ(network::accept::saved_server(), "http://first-box:8000");
}

TEST_F(OpenedUrlsTest, WithoutNotificationsTheServerIsStillRemembered) {
    // The other tests pass a capability list here. With none given, the server must be saved all
    // the same.
    SessionBusFixture bus(std::nullopt);
    ASSERT_TRUE(bus.ready());
    start_centre();
    open({code_with({{"device", "server"}, {"hostname", "quiet-box"}})});
    EXPECT_EQ(network::accept::saved_server(), "http://quiet-box:8000");
}
