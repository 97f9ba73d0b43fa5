#include "platform/atomic_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvessa::platform;
namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryBehind) {
    auto dir = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto file = dir / "nested" / "state.json";
    ASSERT_TRUE(write_file_atomic(file, "first").ok());
    ASSERT_TRUE(write_file_atomic(file, "second").ok());
    auto read = read_file(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, "second");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
    fs::remove_all(dir);
}

TEST(AtomicFile, FailsWithoutTouchingTheTargetWhenTheFolderIsAFile) {
    auto blocker = fs::temp_directory_path() / ("blocker-" + std::to_string(::getpid()));
    ASSERT_TRUE(write_file_atomic(blocker, "x").ok());
    EXPECT_FALSE(write_file_atomic(blocker / "child", "y").ok());
    EXPECT_EQ(*read_file(blocker), "x");
    EXPECT_FALSE(read_file(blocker / "missing").ok());
    fs::remove(blocker);
}
