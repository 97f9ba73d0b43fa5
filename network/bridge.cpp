#include "network/bridge.h"

#include "network/net.h"
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace morvessa::network::net {
namespace {

constexpr size_t reply_limit = 8193;
// Large enough that a bulk download costs few system calls per megabyte; smaller pieces
// pass through at once, so small answers are not held back.
constexpr size_t copy_buffer = 65536;

std::mutex start_mutex;
bool started = false;

struct AddressList {
    addrinfo* head = nullptr;
    AddressList(const char* host, uint16_t port, bool passive) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
        if (::getaddrinfo(host, std::to_string(port).c_str(), &hints, &head) != 0)
            head = nullptr;
    }
    ~AddressList() {
        if (head)
            ::freeaddrinfo(head);
    }
};

// Small requests and answers must not wait for acknowledgements of earlier pieces.
void no_delay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int connect_proxy() {
    AddressList addresses(proxy_host, proxy_port, false);
    for (auto* a = addresses.head; a != nullptr; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int rc;
        do {
            rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            no_delay(fd);
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// The proxy's reply head, read one byte at a time so no tunnelled byte after the blank
// line is consumed. Nothing on a read error.
std::optional<std::string> read_reply(int proxy) {
    std::string reply;
    char byte;
    while (reply.size() < reply_limit && !reply.ends_with("\r\n\r\n")) {
        ssize_t n = ::recv(proxy, &byte, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        reply.push_back(byte);
    }
    return reply;
}

// A destination with white space or control characters would add lines of its own to the
// request sent to the proxy.
bool plain_destination(std::string_view destination) {
    for (unsigned char c : destination)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return !destination.empty();
}

void serve(int client) {
    std::string destination;
    {
        std::lock_guard lock(target().mutex);
        destination = target().destination;
    }
    if (!plain_destination(destination)) {
        ::close(client);
        return;
    }
    int proxy = connect_proxy();
    if (proxy < 0) {
        ::close(client);
        return;
    }
    auto close_both = [&] {
        ::close(client);
        ::close(proxy);
    };
    std::string request =
        "CONNECT " + destination + " HTTP/1.1\r\nHost: " + destination + "\r\n\r\n";
    if (!send_all(proxy, request.data(), request.size()))
        return close_both();
    auto reply = read_reply(proxy);
    // A head that fills the limit without its blank line is not a proxy's answer.
    if (!reply || (reply->size() >= reply_limit && !reply->ends_with("\r\n\r\n")))
        return close_both();
    // Only an HTTP/1.1 proxy's 200 opens the tunnel; tinyproxy's HTTP/1.0 answer does not.
    auto text = platform::utf8_lossy(*reply);
    if (text.size() <= 11 || !text.starts_with("HTTP/1.1 200"))
        return close_both();

    // Each direction owns its own pair of descriptors and closes them when its copy ends.
    int client_copy = ::fcntl(client, F_DUPFD_CLOEXEC, 0);
    int proxy_copy = ::fcntl(proxy, F_DUPFD_CLOEXEC, 0);
    if (client_copy < 0 || proxy_copy < 0) {
        if (client_copy >= 0)
            ::close(client_copy);
        if (proxy_copy >= 0)
            ::close(proxy_copy);
        return close_both();
    }
    try {
        std::thread([proxy_copy, client_copy] {
            relay(proxy_copy, client_copy);
            ::close(proxy_copy);
            ::close(client_copy);
        }).detach();
    } catch (const std::system_error&) {
        ::close(client_copy);
        ::close(proxy_copy);
        return close_both();
    }
    relay(client, proxy);
    close_both();
}

void accept_forever(int listener) {
    while (true) {
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // Out of descriptors, for instance: wait a moment instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        no_delay(client);
        try {
            std::thread(serve, client).detach();
        } catch (const std::system_error&) {
            ::close(client);
        }
    }
}

int bind_listener() {
    AddressList addresses("127.0.0.1", bridge_port, true);
    for (auto* a = addresses.head; a != nullptr; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int one = 1;
        if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
            ::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 128) == 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

Target& target() {
    // Never destroyed: connection threads may still read it while the process exits.
    static Target* cell = new Target;
    return *cell;
}

void relay(int from, int to) {
    char buffer[copy_buffer];
    while (true) {
        ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !send_all(to, buffer, static_cast<size_t>(n)))
            break;
    }
    ::shutdown(to, SHUT_WR);
}

bool start_bridge() {
    std::lock_guard lock(start_mutex);
    if (started)
        return true;
    int listener = bind_listener();
    if (listener < 0)
        return false;
    try {
        std::thread(accept_forever, listener).detach();
    } catch (const std::system_error&) {
        ::close(listener);
        return false;
    }
    started = true;
    return true;
}

Result<std::string> bridge_to(const std::string& host, uint16_t port) {
    {
        std::lock_guard lock(target().mutex);
        target().destination = host + ":" + std::to_string(port);
    }
    if (!start_bridge())
        return fail(bridge_port_taken);
    return std::string(bridge_address);
}

} // namespace morvessa::network::net
