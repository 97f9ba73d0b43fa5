#include "network/tests/sandbox.h"

#include "network/net.h"
#include "platform/tools.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace morvessa::network::testkit {
namespace fs = std::filesystem;

namespace {

// Copies the value, as a later `setenv` may invalidate the pointer, and keeps an unset variable
// apart from an empty one.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// Closes the quotes around each single quote, so it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

// Polls every 20 ms on a clock that time changes do not affect. The last check after the deadline
// means `done` runs at least once, even with zero seconds.
bool eventually(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

Sandbox::Sandbox(bool with_client) {
    // `mkdtemp` writes the final name over the X characters, so it needs a buffer it can change.
    std::string pattern = (fs::temp_directory_path() / "morvessa-net-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    root_ = pattern;
    resources_ = root_ / "resources";
    fs::create_directories(resources_);
    fs::create_directories(root_ / "home");
    // Both values must be saved before the calls below replace them.
    old_home_ = env("HOME");
    old_data_home_ = env("XDG_DATA_HOME");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    if (with_client) {
        for (const char* program : {"tailscale", "tailscaled"})
            fs::copy_file(fs::path(MORVESSA_STANDINS_DIR) / program, resources_ / program);
    }
    net::override_resources_dir_for_tests(resources_);
    set_computer_name("");
}

Sandbox::~Sandbox() {
    // Must come first: it needs the pid file under `root_`, which is removed next.
    stop_daemon();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
    restore("HOME", old_home_);
    restore("XDG_DATA_HOME", old_data_home_);
    net::override_resources_dir_for_tests(std::nullopt);
}

// Follows from `HOME` set to the private home and `XDG_DATA_HOME` unset.
fs::path Sandbox::support() const {
    return root_ / "home/.local/share/Morvessa";
}

void Sandbox::set_computer_name(const std::string& pretty_name) {
    auto script = root_ / "hostnamectl";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be run. Passing the name as an argument to '%s\n' keeps percent signs in it literal.
    std::ofstream(script, std::ios::trunc)
        << "#!/bin/sh\n[ \"$1\" = --pretty ] || exit 1\nprintf '%s\\n' " << shell_quote(pretty_name)
        << "\n";
    fs::permissions(script, fs::perms::owner_all);
    platform::tools().hostnamectl = script.string();
}

void Sandbox::write_scenario(const nlohmann::json& scenario) {
    std::ofstream(resources_ / "standin-scenario.json", std::ios::trunc) << scenario.dump();
}

// Expects one JSON value per line and throws on a line that is not JSON. A log that does not exist
// yet gives an empty list.
std::vector<nlohmann::json> Sandbox::calls() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(resources_ / "standin-calls.log");
    std::string line;
    while (std::getline(in, line))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<nlohmann::json> Sandbox::calls_of(const std::string& program) const {
    std::vector<nlohmann::json> out;
    for (auto& call : calls())
        if (call["program"] == program)
            out.push_back(call);
    return out;
}

void Sandbox::start_daemon() {
    auto pid = net::spawn_daemon();
    if (!pid || !net::proxy_alive())
        throw std::runtime_error("the stand-in daemon did not start");
}

void Sandbox::stop_daemon() {
    std::ifstream in(client_dir() / "socket.pid");
    pid_t pid = 0;
    // Without a usable pid there is nothing to stop. Zero and negative numbers are excluded
    // because `kill` would signal whole process groups.
    if (!(in >> pid) || pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // Reaps it when it is our child; the wait for the port covers a daemon started elsewhere.
    ::waitpid(pid, nullptr, 0);
    eventually([] { return !net::proxy_alive(); });
    // With the pid file gone, a second call, such as the destructor's, returns early instead of
    // signalling a number that may since belong to another process.
    std::error_code ec;
    fs::remove(client_dir() / "socket.pid", ec);
}

} // namespace morvessa::network::testkit
