/*
 * Runs real shell commands to pin down what callers of the process functions rely on: arguments,
 * input, output, exit codes, timeouts and the environment a child sees. It also checks how invalid
 * UTF-8 is replaced. The braced values fill a run request in order: arguments, input text,
 * optional timeout, environment entries, then the flags for null input and discarded output.
 */
#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace morvessa::platform;
using namespace std::chrono_literals;

TEST(RunProcess, PassesArgumentsUnchangedAndFeedsStandardInput) {
    // With `sh -c`, the words after the script become `$0` and `$1`. `$HOME;x` comes back
    // literally only if no other shell expands it on the way.
    auto result =
        run_process({{"/bin/sh", "-c", "printf '%s|' \"$0\" \"$1\"; cat", "a b", "$HOME;x"},
                     "from stdin",
                     std::nullopt,
                     {}});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->exit_code, 0);
    EXPECT_EQ(result->out, "a b|$HOME;x|from stdin");
}

TEST(RunProcess, ReportsExitCodeStderrAndTimeout) {
    auto failed = run_process({{"/bin/sh", "-c", "echo oops >&2; exit 3"}, "", std::nullopt, {}});
    ASSERT_TRUE(failed.ok());
    EXPECT_EQ(failed->exit_code, 3);
    EXPECT_EQ(failed->err, "oops\n");

    // A timeout is a successful result with `timed_out` set; only a program that cannot be
    // started, as below, gives an error result.
    auto slow = run_process({{"/bin/sleep", "5"}, "", 100ms, {}});
    ASSERT_TRUE(slow.ok());
    EXPECT_TRUE(slow->timed_out);

    EXPECT_FALSE(run_process({{"/nonexistent/tool"}, "", std::nullopt, {}}).ok());
}

TEST(Utf8Lossy, ReplacesOnlyInvalidSequences) {
    // Each rejected byte becomes one U+FFFD (EF BF BD) of its own, so the truncated pair E2 82
    // yields two of them and the three surrogate bytes yield three.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"Привет", "Привет"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},           // truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

TEST(RunProcess, StandardInputCanBeNullAndWriteFailuresAreReported) {
    // On Linux `/proc/self/fd/0` links to whatever standard input is, and `readlink` inherits it
    // from the shell, so the output shows what the child was given.
    auto null_input =
        run_process({{"/bin/sh", "-c", "readlink /proc/self/fd/0"}, "", std::nullopt, {}, true});
    ASSERT_TRUE(null_input.ok());
    EXPECT_EQ(null_input->out, "/dev/null\n");
    // Empty input without the null flag still arrives through a pipe, which Linux shows as `pipe:`
    // and an inode number.
    auto piped = run_process({{"/bin/sh", "-c", "readlink /proc/self/fd/0"}, "", std::nullopt, {}});
    ASSERT_TRUE(piped.ok());
    EXPECT_EQ(piped->out.rfind("pipe:", 0), 0u) << piped->out;

    // A program that closes its input early; the program ignores SIGPIPE, as ours does.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    // One mebibyte is more than a Linux pipe holds by default (64 KiB), so the write cannot finish
    // before the shell closes its end. It then fails with EPIPE, and the run still reports the
    // normal exit code.
    auto closed = run_process(
        {{"/bin/sh", "-c", "exec 0<&-; sleep 0.3"}, std::string(1 << 20, 'x'), std::nullopt, {}});
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(closed.ok());
    EXPECT_EQ(closed->input_error, "Broken pipe");
    EXPECT_EQ(closed->exit_code, 0);
}

TEST(RunProcess, DiscardedOutputStillGetsTheWholeInput) {
    std::string file = ::testing::TempDir() + "morvessa-process-input";
    std::string input(1 << 20, 'x');
    // The file path reaches the script as `$0`. Discarding the output must not cut the input
    // short, so all 1048576 bytes have to be in the file.
    auto result = run_process({{"/bin/sh", "-c", "echo noise; cat > \"$0\"", file},
                               input,
                               std::nullopt,
                               {},
                               false,
                               true});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->exit_code, 0);
    EXPECT_EQ(result->out, "");
    std::ifstream in(file, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.size(), input.size());
    std::remove(file.c_str());
}

// What the program sets for itself and WebKit's helpers stays out of the programs it starts;
// what the user set reaches them as before.
TEST(OwnEnvironment, IsSetHereButNotPassedToStartedPrograms) {
    ::setenv("MORVESSA_TEST_USER_SET", "user", 1);
    ::unsetenv("MORVESSA_TEST_OWN");
    // One variable is unset beforehand and the other already has the user's value; the second call
    // must leave that value alone.
    set_own_environment("MORVESSA_TEST_OWN", "own");
    set_own_environment("MORVESSA_TEST_USER_SET", "ours");
    EXPECT_STREQ(::getenv("MORVESSA_TEST_OWN"), "own");
    EXPECT_STREQ(::getenv("MORVESSA_TEST_USER_SET"), "user");

    // `${NAME-unset}`, without a colon, prints `unset` only for a missing variable; one that is
    // set but empty would print nothing.
    const std::string show = "printf '%s|%s' \"${MORVESSA_TEST_OWN-unset}\" "
                             "\"${MORVESSA_TEST_USER_SET-unset}\"";
    auto run = run_process({{"/bin/sh", "-c", show}, "", std::nullopt, {}});
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_EQ(run->out, "unset|user");
    // An entry named explicitly for a run does reach the child, even though the program's own
    // value is held back.
    auto given =
        run_process({{"/bin/sh", "-c", show}, "", std::nullopt, {"MORVESSA_TEST_OWN=asked"}});
    ASSERT_TRUE(given.ok()) << given.error();
    EXPECT_EQ(given->out, "asked|user");

    std::string log = ::testing::TempDir() + "morvessa-own-environment";
    std::remove(log.c_str());
    auto detached = spawn_detached({"/bin/sh", "-c", show}, log);
    ASSERT_TRUE(detached.ok()) << detached.error();
    int status = 0;
    // The detached program is still a child of this process, so it can be waited for; the log is
    // complete only after it has exited.
    ASSERT_EQ(::waitpid(*detached, &status, 0), *detached);
    std::ifstream in(log);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "unset|user");
    std::remove(log.c_str());
    ::unsetenv("MORVESSA_TEST_OWN");
    ::unsetenv("MORVESSA_TEST_USER_SET");
}
