#include "network/net.h"

#include "platform/paths.h"
#include "platform/process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace morvessa::network::net {
namespace {

using namespace std::chrono_literals;

constexpr auto probe_timeout = 600ms;
constexpr int readiness_probes = 60;
constexpr auto probe_pause = 250ms;

std::mutex resources_mutex;
std::optional<Path> resources_override;

Path resources_dir() {
    std::lock_guard lock(resources_mutex);
    return resources_override ? *resources_override : platform::resources_dir();
}

// Whether the log can be opened for appending; the daemon's output is dropped otherwise.
bool log_writable(const Path& log) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Reaps the daemon if it has already ended, so the wait for its proxy can stop early.
bool has_exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

void override_resources_dir_for_tests(std::optional<Path> dir) {
    std::lock_guard lock(resources_mutex);
    resources_override = std::move(dir);
}

std::optional<Path> binary(std::string_view name) {
    auto path = resources_dir() / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}

std::optional<Path> data_dir() {
    auto support = platform::support_dir();
    if (!support)
        return std::nullopt;
    return *support / "client-net";
}

std::optional<Path> socket() {
    auto dir = data_dir();
    if (!dir)
        return std::nullopt;
    return *dir / "socket";
}

bool proxy_alive() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(proxy_port);
    ::inet_pton(AF_INET, proxy_host, &address.sin_addr);
    bool alive = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        alive = true;
    } else if (errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, static_cast<int>(probe_timeout.count())) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            alive = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return alive;
}

std::optional<pid_t> spawn_daemon() {
    auto daemon = binary("tailscaled");
    auto dir = data_dir();
    if (!daemon || !dir)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    // The device's identity in the network and the socket that controls the daemon are
    // this user's alone.
    if (!ec)
        std::filesystem::permissions(*dir, std::filesystem::perms::owner_all, ec);
    auto control = socket();
    if (ec || !control)
        return std::nullopt;
    auto log = *dir / "network.log";
    auto started = platform::spawn_detached(
        {daemon->string(), "--tun=userspace-networking", "--no-logs-no-support",
         "--socket=" + control->string(), "--state=" + (*dir / "state").string(),
         "--outbound-http-proxy-listen=" + std::string(proxy_host) + ":" +
             std::to_string(proxy_port)},
        log_writable(log) ? std::optional(log) : std::nullopt);
    if (!started)
        return std::nullopt;
    pid_t pid = *started;
    for (int probe = 0; probe < readiness_probes; ++probe) {
        if (proxy_alive() || has_exited(pid))
            break;
        std::this_thread::sleep_for(probe_pause);
    }
    return pid;
}

std::optional<pid_t> start_daemon_unless_running() {
    if (proxy_alive())
        return std::nullopt;
    return spawn_daemon();
}

void progress(platform::App& app, std::string_view text) {
    app.emit("enroll-progress", nlohmann::json(std::string(text)));
}

} // namespace morvessa::network::net
