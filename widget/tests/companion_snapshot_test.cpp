/*
 * Checks the snapshot's path from JSON text to refresh time, then the folder it is read from. The
 * first two tests run tables of cases on values in memory. The last one builds a real folder tree
 * and steers container_dir through HOME and XDG_DATA_HOME, so its steps depend on their order:
 * each builds on the files and variables left by the one before.
 */
#include "widget/companion_snapshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace morvessa::widget {
namespace {

// One input and what it should decode to. The defaults let a row leave out trailing values: "other
// keys ignored" expects zero counts and no meeting.
struct DecodeCase {
    const char* name;
    const char* text;
    bool usable;
    long long unread = 0;
    long long tasks = 0;
    std::optional<std::string> meeting = std::nullopt;
    std::optional<double> meeting_at = std::nullopt;
};

TEST(CompanionSnapshotTest, DecodesBothWritersFormsAndRefusesFaults) {
    const std::vector<DecodeCase> cases = {
        {"worker form with no meeting",
         R"({"meeting":null,"meetingAt":null,"tasks":2,"unread":5,"updatedAt":1700000000})", true,
         5, 2},
        {"page form with a fraction and no meeting keys",
         R"({"updatedAt":1700000000.25,"unread":1,"tasks":0})", true, 1, 0},
        {"meeting with a fractional start, keys in any order",
         R"({"unread":3,"meetingAt":1700000300.5,"meeting":"Планёрка","tasks":1,"updatedAt":1})",
         true, 3, 1, "Планёрка", 1700000300.5},
        {"other keys ignored", R"({"updatedAt":1,"unread":0,"tasks":0,"theme":"dark","x":[1]})",
         true},
        {"a count written with a zero fraction", R"({"updatedAt":1,"unread":4.0,"tasks":0})", true,
         4},
        {"missing tasks", R"({"updatedAt":1,"unread":3})", false},
        {"missing updatedAt", R"({"unread":3,"tasks":1})", false},
        {"unread as a string", R"({"updatedAt":1,"unread":"3","tasks":1})", false},
        {"unread with a fraction", R"({"updatedAt":1,"unread":2.5,"tasks":1})", false},
        {"tasks as a boolean", R"({"updatedAt":1,"unread":2,"tasks":true})", false},
        {"updatedAt null", R"({"updatedAt":null,"unread":2,"tasks":1})", false},
        {"meeting of another type", R"({"updatedAt":1,"unread":2,"tasks":1,"meeting":5})", false},
        {"meetingAt as text", R"({"updatedAt":1,"unread":2,"tasks":1,"meetingAt":"9:00"})", false},
        {"not JSON", "not json", false},
        {"an array", "[1,2,3]", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        auto snapshot = decode_snapshot(c.text);
        // This must stop the test on a mismatch, and the row's name tells which input failed.
        ASSERT_EQ(snapshot.has_value(), c.usable) << c.name;
        // A refused input has no fields to compare.
        if (!snapshot)
            continue;
        EXPECT_EQ(snapshot->unread, c.unread) << c.name;
        EXPECT_EQ(snapshot->tasks, c.tasks) << c.name;
        EXPECT_EQ(snapshot->meeting, c.meeting) << c.name;
        EXPECT_EQ(snapshot->meeting_at, c.meeting_at) << c.name;
    }
}

TEST(CompanionSnapshotTest, RefreshesAtTheEarlierOfFifteenMinutesAndTheMeeting) {
    const double now = 1700000000;
    // Builds an entry dated now whose snapshot is a minute old; just the title and the start vary,
    // as the refresh time does not depend on the snapshot's age.
    auto with = [&](std::optional<std::string> meeting, std::optional<double> at) {
        return TodayEntry{now, CompanionSnapshot{now - 60, 1, 1, std::move(meeting), at}};
    };
    struct Case {
        const char* name;
        TodayEntry entry;
        double refresh;
        bool meeting_shown;
    };
    // A meeting 20 minutes away is shown, yet the refresh stays at now + 900 because that comes
    // before now + 1200. A start equal to now is no longer ahead, so it neither shows nor shortens
    // the wait.
    const std::vector<Case> cases = {
        {"no data", TodayEntry{now, std::nullopt}, now + 900, false},
        {"no meeting", with(std::nullopt, std::nullopt), now + 900, false},
        {"meeting in 5 minutes", with("Созвон", now + 300), now + 300, true},
        {"meeting in 20 minutes", with("Созвон", now + 1200), now + 900, true},
        {"title without a start", with("Созвон", std::nullopt), now + 900, false},
        {"start without a title", with(std::nullopt, now + 300), now + 900, false},
        {"meeting already started", with("Созвон", now - 1), now + 900, false},
        {"meeting starting this instant", with("Созвон", now), now + 900, false},
    };
    for (const auto& c : cases) {
        // Exact comparison works here because these whole seconds are held exactly in a double.
        EXPECT_EQ(refresh_moment(c.entry), c.refresh) << c.name;
        EXPECT_EQ(shows_meeting(c.entry), c.meeting_shown) << c.name;
    }
}

TEST(CompanionSnapshotTest, ReadsOnlyTheSharedFolder) {
    // The process id keeps test processes running at the same time out of each other's folders.
    auto root = std::filesystem::temp_directory_path() / ("widget-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    ::setenv("HOME", root.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    auto dir = root / ".local/share/K4PZ7V2M9X.com.morvessa.app";
    EXPECT_EQ(container_dir(), dir);
    // A folder that does not exist yet is no error, just an entry without a snapshot.
    EXPECT_FALSE(current_entry(5).snapshot) << "no file";

    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // current_entry reads it.
    std::ofstream(dir / "companion.json") << R"({"updatedAt":1,"unread":7,"tasks":2})";
    auto entry = current_entry(5);
    EXPECT_EQ(entry.date, 5);
    ASSERT_TRUE(entry.snapshot);
    EXPECT_EQ(entry.snapshot->unread, 7);

    ::setenv("XDG_DATA_HOME", (root / "elsewhere").c_str(), 1);
    // The file under HOME still exists, but XDG_DATA_HOME now points elsewhere and there is no
    // second lookup.
    EXPECT_FALSE(current_entry(5).snapshot);
    ::unsetenv("HOME");
    // XDG_DATA_HOME is still set here, which shows that it does not replace a missing HOME.
    EXPECT_FALSE(container_dir());
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace morvessa::widget
