// Stand-in for the network client's daemon, for tests. Started as
//   tailscaled --tun=userspace-networking --no-logs-no-support --socket=PATH --state=PATH
//              --outbound-http-proxy-listen=127.0.0.1:PORT
// it answers the CLI on the control socket (login, status, logout, scripted by the
// scenario) and runs an HTTP CONNECT proxy on the loopback port that tunnels to loopback
// targets and to the scenario's peers, which all stand for services on 127.0.0.1.
// It exits when its control socket is removed, so a test that deletes its folder stops it.

#include "standin.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using nlohmann::json;

namespace {

struct Options {
    std::string socket;
    std::string state;
    int proxy_port = 0;
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    bool tun = false, no_logs = false, proxy = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--tun=userspace-networking") {
            tun = true;
        } else if (arg == "--no-logs-no-support") {
            no_logs = true;
        } else if (auto v = standin::flag_value(arg, "socket")) {
            options.socket = *v;
        } else if (auto v = standin::flag_value(arg, "state")) {
            options.state = *v;
        } else if (auto v = standin::flag_value(arg, "outbound-http-proxy-listen")) {
            // The proxy only ever listens on the loopback address.
            if (v->rfind("127.0.0.1:", 0) != 0)
                return std::nullopt;
            options.proxy_port = std::atoi(v->c_str() + 10);
            proxy = options.proxy_port > 0 && options.proxy_port < 65536;
        } else {
            std::cerr << "flag provided but not defined: " << arg << "\n";
            return std::nullopt;
        }
    }
    if (!tun || !no_logs || !proxy || options.socket.empty() || options.state.empty())
        return std::nullopt;
    return options;
}

// The device's membership, kept in the state file across restarts.
class Node {
public:
    explicit Node(std::string state_path) : path_(std::move(state_path)) {
        std::ifstream in(path_);
        auto saved = json::parse(in, nullptr, false);
        if (saved.is_object()) {
            joined_ = saved.value("joined", false);
            hostname_ = saved.value("hostname", "");
        }
    }

    json up(const json& request) {
        auto result = standin::scenario().value("up", json::object());
        int exit_code = result.value("exit", 0);
        std::lock_guard lock(mutex_);
        authkey_ = request.value("authkey", "");
        if (exit_code == 0) {
            joined_ = true;
            hostname_ = request.value("hostname", "");
            save();
        } else {
            joined_ = false;
            checks_after_failure_ = 0;
        }
        return reply(exit_code, result.value("stdout", ""), result.value("stderr", ""));
    }

    json status() {
        auto scenario = standin::scenario();
        std::lock_guard lock(mutex_);
        ++checks_after_failure_;
        // A login that timed out may still complete in the background.
        int after = scenario.value("running_after_checks", 0);
        if (!joined_ && after > 0 && checks_after_failure_ >= after) {
            joined_ = true;
            save();
        }
        if (scenario.contains("status_output"))
            return reply(scenario.value("status_exit", 0), scenario.value("status_output", ""), "");
        json status = {
            {"Version", "1.0.0-standin"},
            {"BackendState", joined_ ? "Running" : "NeedsLogin"},
            {"Self", {{"HostName", hostname_}, {"TailscaleIPs", json::array({"100.64.0.1"})}}},
            {"Peer", joined_ ? scenario.value("peers", json::object()) : json::object()},
        };
        return reply(0, status.dump(2) + "\n", "");
    }

    json logout() {
        std::lock_guard lock(mutex_);
        joined_ = false;
        save();
        return reply(0, "", "");
    }

    bool joined() {
        std::lock_guard lock(mutex_);
        return joined_;
    }

private:
    static json reply(int exit_code, const std::string& out, const std::string& err) {
        return {{"exit", exit_code}, {"stdout", out}, {"stderr", err}};
    }

    void save() {
        std::ofstream(path_, std::ios::trunc)
            << json{{"joined", joined_}, {"hostname", hostname_}, {"authkey", authkey_}};
    }

    std::mutex mutex_;
    std::string path_;
    bool joined_ = false;
    std::string hostname_;
    std::string authkey_; // the key of the last login attempt, so tests see what arrived
    int checks_after_failure_ = 0;
};

// Names and addresses of the scenario's peers: each stands for a service on 127.0.0.1.
std::set<std::string> peer_names() {
    std::set<std::string> names;
    auto peers = standin::scenario().value("peers", json::object());
    for (const auto& [key, peer] : peers.items()) {
        if (!peer.is_object())
            continue;
        for (const auto& ip : peer.value("TailscaleIPs", json::array()))
            if (ip.is_string())
                names.insert(ip.get<std::string>());
        auto dns = peer.value("DNSName", "");
        while (!dns.empty() && dns.back() == '.')
            dns.pop_back();
        if (!dns.empty())
            names.insert(dns);
        if (auto host = peer.value("HostName", ""); !host.empty())
            names.insert(host);
    }
    return names;
}

int connect_loopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR)
            continue;
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

struct Tunnel {
    int client, upstream;
    ~Tunnel() {
        ::close(client);
        ::close(upstream);
    }
};

void pump(int from, int to) {
    std::unique_ptr<char[]> buffer(new char[65536]);
    while (true) {
        ssize_t n = ::read(from, buffer.get(), 65536);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !standin::send_all(to, buffer.get(), static_cast<size_t>(n)))
            break;
    }
    ::shutdown(to, SHUT_WR);
}

void serve_connect(int client, Node& node) {
    std::string head;
    char c;
    while (head.size() < 16384 && !(head.size() >= 4 && head.ends_with("\r\n\r\n"))) {
        ssize_t n = ::read(client, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(client);
            return;
        }
        head.push_back(c);
    }
    auto refuse = [&](const char* status) {
        std::string answer = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\n\r\n";
        standin::send_all(client, answer.data(), answer.size());
        ::close(client);
    };
    auto line = head.substr(0, head.find("\r\n"));
    if (line.rfind("CONNECT ", 0) != 0 || !line.ends_with(" HTTP/1.1"))
        return refuse("405 Method Not Allowed");
    auto target = line.substr(8, line.size() - 8 - 9);
    auto colon = target.rfind(':');
    if (colon == std::string::npos)
        return refuse("400 Bad Request");
    auto host = target.substr(0, colon);
    int port = std::atoi(target.c_str() + colon + 1);
    bool loopback = host == "127.0.0.1" || host == "localhost";
    if (!loopback && !(node.joined() && peer_names().count(host)))
        return refuse("502 Bad Gateway");
    int upstream = connect_loopback(port);
    if (upstream < 0)
        return refuse("502 Bad Gateway");
    static constexpr char established[] = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (!standin::send_all(client, established, sizeof established - 1)) {
        ::close(client);
        ::close(upstream);
        return;
    }
    auto tunnel = std::shared_ptr<Tunnel>(new Tunnel{client, upstream});
    std::thread([tunnel] { pump(tunnel->upstream, tunnel->client); }).detach();
    pump(tunnel->client, tunnel->upstream);
}

int listen_tcp(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 128) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int listen_unix(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    ::chmod(path.c_str(), 0600);
    return fd;
}

void serve_control(int fd, Node& node) {
    auto request = standin::read_line(fd);
    json answer = {{"exit", 1}, {"stdout", ""}, {"stderr", "bad request\n"}};
    if (request && request->is_object()) {
        auto command = request->value("command", "");
        if (command == "up")
            answer = node.up(*request);
        else if (command == "status")
            answer = node.status();
        else if (command == "logout")
            answer = node.logout();
    }
    standin::send_line(fd, answer);
    ::close(fd);
}

// Ends the daemon once its control socket is gone or replaced.
void watch_socket(const std::string& path) {
    struct stat first {};
    ::stat(path.c_str(), &first);
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || now.st_ino != first.st_ino)
            std::_Exit(0);
    }
}

} // namespace

int main(int argc, char** argv) {
    standin::log_call("tailscaled", argc, argv);
    auto options = parse_options(argc, argv);
    if (!options) {
        std::cerr << "usage: tailscaled --tun=userspace-networking --no-logs-no-support "
                     "--socket=PATH --state=PATH --outbound-http-proxy-listen=127.0.0.1:PORT\n";
        return 2;
    }
    int proxy = listen_tcp(options->proxy_port);
    if (proxy < 0) {
        std::cerr << "proxy listen: " << std::strerror(errno) << "\n";
        return 1;
    }
    int control = listen_unix(options->socket);
    if (control < 0) {
        std::cerr << "control socket " << options->socket << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::ofstream(options->socket + ".pid", std::ios::trunc) << ::getpid() << "\n";
    std::cout << "standin tailscaled listening; proxy 127.0.0.1:" << options->proxy_port
              << std::endl;

    Node node(options->state);
    std::thread(watch_socket, options->socket).detach();
    std::thread([proxy, &node] {
        while (true) {
            int client = ::accept4(proxy, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            int one = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::thread(serve_connect, client, std::ref(node)).detach();
        }
    }).detach();
    while (true) {
        int fd = ::accept4(control, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            std::thread(serve_control, fd, std::ref(node)).detach();
    }
}
