/*
 * Runs a small TCP server and blocking client calls over loopback for tests. A polling thread
 * accepts connections and starts one handler thread for each, and the destructor ends the polling
 * before it joins the handlers. The send and receive helpers work on bare descriptors and repeat a
 * transfer that a signal interrupts.
 */
#include "network/tests/socket_util.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace morvessa::network::testkit {
namespace {

sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

Listener::Listener(uint16_t port, Handler handler) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    auto address = loopback(port);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 64) != 0)
        throw std::runtime_error("cannot listen on port " + std::to_string(port));
    // With port 0 the system picks the port, so the real number is read back from the bound
    // socket.
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses fd_ at once.
    thread_ = std::thread([this, handler = std::move(handler)] {
        while (!stopping_) {
            // The 50 ms limit lets the loop notice stopping_ even when no client connects.
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) != 1)
                continue;
            int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back(handler, client);
        }
    });
}

Listener::~Listener() {
    stopping_ = true;
    // Once the accept thread is joined, nothing polls fd_ or appends to connections_, so the
    // descriptor can be closed and the final loop needs no lock. A handler that does not return
    // blocks that loop.
    thread_.join();
    ::close(fd_);
    for (auto& connection : connections_)
        connection.join();
}

int connect_to(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    auto address = loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool send_text(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string read_all(int fd, size_t limit, double seconds) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buffer[65536];
    while (out.size() < limit) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd waiting{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) != 1)
            break;
        // The cap keeps the result within the limit: with 100000, a full first read of 65536
        // leaves at most 34464 for the next.
        ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, limit - out.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// Reads single bytes so that nothing after the blank line is taken from the socket and a body
// stays for the next reader.
std::string read_head(int fd) {
    std::string head;
    char c;
    while (!head.ends_with("\r\n\r\n") && head.size() < 65536) {
        ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        head.push_back(c);
    }
    return head;
}

} // namespace morvessa::network::testkit
