/*
 * Checks how marks are parsed, saved and loaded, from strict reading of the JSON text to expiry at
 * save time. The file tests point the home and data directories at a scratch directory, so that
 * the path lookup, the save and the load all work on the same file there. Unreadable input ends as
 * empty marks, and a missing path turns saving and loading into steps without a file.
 */
#include "notifications/marks.h"
#include "platform/atomic_file.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvessa::notifications {
namespace {

namespace fs = std::filesystem;

TEST(Marks, ReadsOnlyCompleteWellTypedFiles) {
    // "seen" is required, while "mail_ack" may be left out and unknown keys are ignored. One
    // wrongly typed entry rejects the whole text. 18446744073709551615 is 2^64 - 1, which does not
    // fit the signed 64-bit value of a mark.
    const std::vector<std::pair<std::string, std::optional<Marks>>> cases = {
        {R"({"mail_ack":["a","b"],"seen":{"task:1:100":100}})",
         Marks{{"a", "b"}, {{"task:1:100", 100}}}},
        {R"({"seen":{"reminder:x:5":-5}})", Marks{{}, {{"reminder:x:5", -5}}}},
        {R"({"seen":{},"other":true})", Marks{}},
        {R"({"mail_ack":["a"]})", std::nullopt},
        {R"({"mail_ack":["a"],"seen":{}} trailing)", std::nullopt},
        {R"({"mail_ack":["a"],"seen":{})", std::nullopt},
        {R"({"mail_ack":[1],"seen":{}})", std::nullopt},
        {R"({"mail_ack":null,"seen":{}})", std::nullopt},
        {R"({"seen":{"k":1.5}})", std::nullopt},
        {R"({"seen":{"k":"1"}})", std::nullopt},
        {R"({"seen":{"k":18446744073709551615}})", std::nullopt},
        {R"({"seen":[]})", std::nullopt},
        {R"([])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_marks(text), expected) << text;
}

class MarksFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("marks-" + std::to_string(::getpid()));
        // An earlier run that was cut short may have left files under a reused process id.
        fs::remove_all(dir);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(MarksFileTest, SaveForgetsOldMarksAndReplacesTheFile) {
    auto file = marks_file("c0ffee");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, dir / "data" / "com.morvessa.app" / "notification-marks-c0ffee.json");

    // The marks sit on both sides of the expiry limit: one exactly kSeenLifetime old is dropped,
    // one a second younger stays, and one 900 seconds ahead stays too.
    const std::int64_t now = 1750000000;
    Marks marks{{"m1"},
                {{"task:old:1", now - kSeenLifetime},
                 {"task:kept:2", now - kSeenLifetime + 1},
                 {"meeting:later:3", now + 900}}};
    save_marks(marks, file, now);
    EXPECT_EQ(marks.seen.size(), 2u);
    auto text = platform::read_file(*file);
    ASSERT_TRUE(text.ok());
    // The exact text fixes the key order: "meeting" comes before "task", although the task mark
    // was listed first.
    EXPECT_EQ(*text, R"({"mail_ack":["m1"],"seen":{"meeting:later:3":1750000900,"task:kept:2":)" +
                         std::to_string(now - kSeenLifetime + 1) + "}}");
    EXPECT_EQ(load_marks(file), marks);
    // Only the marks file is left behind, no temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(file->parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(MarksFileTest, BrokenOrMissingFilesGiveEmptyMarks) {
    auto file = marks_file("c0ffee");
    EXPECT_EQ(load_marks(file), Marks{});
    // The text stops after a comma, as a half-written file would. Loading gives empty marks, and
    // the save below must still be able to replace it.
    ASSERT_TRUE(platform::write_file_atomic(*file, R"({"mail_ack":["m1"],)").ok());
    EXPECT_EQ(load_marks(file), Marks{});
    Marks fresh{{"m2"}, {}};
    save_marks(fresh, file, 1750000000);
    EXPECT_EQ(load_marks(file), fresh);
}

TEST_F(MarksFileTest, NoHomeMeansNoFile) {
    ::unsetenv("HOME");
    // XDG_DATA_HOME is still set by SetUp, yet without HOME there is no path.
    EXPECT_EQ(marks_file("c0ffee"), std::nullopt);
    Marks marks{{"m1"}, {}};
    save_marks(marks, std::nullopt, 1750000000);
    // Saving without a file leaves the waiting acknowledgements in memory.
    EXPECT_EQ(marks.mail_ack.size(), 1u);
    EXPECT_EQ(load_marks(std::nullopt), Marks{});
}

} // namespace
} // namespace morvessa::notifications
