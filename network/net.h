#pragma once

// Control of the network client shipped in the resources folder: where its executables
// and its state live, starting its daemon, and probing the daemon's local proxy.

#include "platform/app.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace morvessa::network::net {

using Path = std::filesystem::path;

// The daemon's HTTP CONNECT proxy, on the loopback address only.
inline constexpr const char* proxy_host = "127.0.0.1";
inline constexpr uint16_t proxy_port = 41641;

// The executable `name` ("tailscale" or "tailscaled") in the resources folder, if present.
std::optional<Path> binary(std::string_view name);
// The client's state folder; nothing without a home folder.
std::optional<Path> data_dir();
// The daemon's control socket in the state folder.
std::optional<Path> socket();

// Whether the daemon's proxy accepts a connection within 600 ms.
bool proxy_alive();

// Starts the daemon detached, with its output appended to network.log, and waits up to
// about 51 s for its proxy. Nothing when it could not be started.
std::optional<pid_t> spawn_daemon();

// Program start: starts the daemon unless its proxy already answers (a daemon left from
// an earlier run is reused). The handle of a started daemon, else nothing.
std::optional<pid_t> start_daemon_unless_running();

// Sends "enroll-progress" with `text` to the page.
void progress(platform::App& app, std::string_view text);

// The daemon started at program start. It is kept for the life of the program and never
// stopped: the daemon outlives the program and is reused by the next start.
class Daemon {
public:
    void keep(std::optional<pid_t> pid) {
        std::lock_guard lock(mutex_);
        pid_ = pid;
    }

private:
    std::mutex mutex_;
    std::optional<pid_t> pid_;
};

// Tests only: look for the executables in `dir` instead of the program's resources
// folder (nothing restores the default).
void override_resources_dir_for_tests(std::optional<Path> dir);

} // namespace morvessa::network::net
