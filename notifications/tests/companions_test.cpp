#include "notifications/companions.h"
#include "platform/atomic_file.h"
#include "platform/tests/fake_app.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace morvessa::notifications {
namespace {

namespace fs = std::filesystem;

class CountingReloader : public platform::WidgetReloader {
public:
    void reload() override { ++count; }
    std::atomic<int> count{0};
};

// A data folder of its own and, unless a test removes it, the widget program installed
// beside the test executable. That one is shared by every case, and CTest runs each case in
// a process of its own, possibly at the same time: a lock keeps them from removing it under
// one another.
class CompanionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(platform::plugins_dir());
        lock = ::open((platform::plugins_dir() / ".companions-test.lock").c_str(),
                      O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        root = fs::temp_directory_path() / ("companions-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        widget = platform::plugins_dir() / "MorvessaTodayWidget";
        fs::create_directories(widget.parent_path());
        std::ofstream(widget) << "#!/bin/sh\n";
        install_companion_host(app, reloader);
    }
    void TearDown() override {
        fs::remove(widget);
        fs::remove_all(root);
        if (lock >= 0)
            ::close(lock);
    }

    fs::path file() { return *platform::container_dir() / "companion.json"; }
    std::string contents() {
        auto text = platform::read_file(file());
        return text.ok() ? *text : "<absent>";
    }

    int lock = -1;
    fs::path root;
    fs::path widget;
    testing::FakeApp app;
    std::shared_ptr<CountingReloader> reloader = std::make_shared<CountingReloader>();
};

TEST_F(CompanionsTest, AvailableOnlyWithTheWidgetInstalledAndAHome) {
    EXPECT_TRUE(companion_available());
    EXPECT_EQ(companion_directory(), root / "data" / "K4PZ7V2M9X.com.morvessa.app");

    ::unsetenv("HOME");
    EXPECT_FALSE(companion_available());
    ::setenv("HOME", root.c_str(), 1);

    fs::remove(widget);
    EXPECT_FALSE(companion_available());
    ASSERT_TRUE(update_companion_snapshot(std::string(R"({"unread":1})")).ok());
    app.drain();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(reloader->count, 0);
}

TEST_F(CompanionsTest, WritesAndRemovalsApplyInSubmissionOrderOnTheMainLoop) {
    ASSERT_TRUE(update_companion_snapshot(std::string("first")).ok());
    // Submitted from another thread in between, as the worker does.
    std::thread([] { ASSERT_TRUE(update_companion_snapshot(std::string("second")).ok()); }).join();
    EXPECT_EQ(contents(), "<absent>") << "nothing is written before the main loop runs";

    app.drain();
    EXPECT_EQ(contents(), "second");
    EXPECT_EQ(reloader->count, 2);

    ASSERT_TRUE(update_companion_snapshot(std::nullopt).ok());
    ASSERT_TRUE(update_companion_snapshot(std::string("third")).ok());
    ASSERT_TRUE(update_companion_snapshot(std::string()).ok());
    app.drain();
    EXPECT_EQ(contents(), "<absent>");
    EXPECT_EQ(reloader->count, 5);

    // Removing a file that is not there still asks the widget to reload.
    ASSERT_TRUE(update_companion_snapshot(std::nullopt).ok());
    app.drain();
    EXPECT_EQ(reloader->count, 6);

    // Text that is not JSON is written as given: the widget decides what it can show.
    ASSERT_TRUE(update_companion_snapshot(std::string("not json")).ok());
    app.drain();
    EXPECT_EQ(contents(), "not json");
}

TEST_F(CompanionsTest, RefusesNulAndSkipsTextThatIsNotUtf8) {
    ASSERT_TRUE(update_companion_snapshot(std::string(R"({"unread":1})")).ok());
    app.drain();

    auto refused = update_companion_snapshot(std::string("{\"a\":1}\0tail", 12));
    EXPECT_EQ(refused.error(), "Invalid companion snapshot");
    ASSERT_TRUE(update_companion_snapshot(std::string("\xff\xfe")).ok());
    app.drain();
    EXPECT_EQ(contents(), R"({"unread":1})");
    EXPECT_EQ(reloader->count, 1);
}

TEST_F(CompanionsTest, FailedWriteKeepsThePreviousFileAndRequestsNoReload) {
    ASSERT_TRUE(update_companion_snapshot(std::string("kept")).ok());
    app.drain();
    // A folder in the file's place makes the rename fail.
    fs::remove(file());
    fs::create_directories(file() / "blocker");
    ASSERT_TRUE(update_companion_snapshot(std::string("lost")).ok());
    app.drain();
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(reloader->count, 1);
    for (auto& entry : fs::directory_iterator(file().parent_path()))
        EXPECT_EQ(entry.path().filename(), "companion.json") << "no temporary file left";
}

TEST_F(CompanionsTest, ReadersNeverSeeAHalfWrittenSnapshot) {
    const std::string a(200000, 'a'), b(300000, 'b');
    app.main_at_once = true;
    ASSERT_TRUE(update_companion_snapshot(a).ok());
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            auto seen = contents();
            ASSERT_TRUE(seen == a || seen == b) << "read " << seen.size() << " bytes";
        }
    });
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(update_companion_snapshot(i % 2 ? a : b).ok());
    done = true;
    reader.join();
}

} // namespace
} // namespace morvessa::notifications
