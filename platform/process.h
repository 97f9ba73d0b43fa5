#pragma once

// Outside programs are started directly with separate arguments, never through a shell.

#include "platform/result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace morvessa::platform {

struct ProcessRun {
    std::vector<std::string> argv; // argv[0] is the program's path
    std::string input;             // written to standard input, which is then closed
    std::optional<std::chrono::milliseconds> timeout; // killed (SIGKILL) when it runs longer
    std::vector<std::string> extra_env; // "NAME=value" entries added to the environment
    bool null_input = false;            // standard input reads /dev/null instead of a pipe
    // Both output streams go to /dev/null, so only the program's own end is waited for,
    // not that of whatever it starts and leaves holding them.
    bool discard_output = false;
};

struct ProcessOutput {
    int exit_code = -1; // -1 when ended by a signal
    bool timed_out = false;
    std::string out;         // standard output, UTF-8 with invalid sequences replaced
    std::string err;         // standard error, likewise
    std::string input_error; // why writing standard input failed, when it did
    std::string wait_error;  // why waiting for the program failed, when it did
};

// Runs a program to its end. Fails only when it cannot be started.
Result<ProcessOutput> run_process(const ProcessRun& run);

// Starts a program that outlives the call, detached into its own session, with standard
// input from /dev/null and both output streams appended to `log` (or /dev/null).
Result<pid_t> spawn_detached(const std::vector<std::string>& argv,
                             const std::optional<std::filesystem::path>& log = std::nullopt);

// Sets an environment variable that tunes this program and the helper processes its
// libraries start (WebKit's), unless it is set already: the user's own value wins. Programs
// started through this file get the environment without it, since it is no setting of
// theirs. Call it before other threads read the environment.
void set_own_environment(const std::string& name, const std::string& value);

// Replaces invalid UTF-8 sequences with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

} // namespace morvessa::platform
