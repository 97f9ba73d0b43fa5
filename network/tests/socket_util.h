#pragma once

// Plain loopback sockets for tests: a listener that runs a handler per connection, and
// blocking client helpers.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvessa::network::testkit {

class Listener {
public:
    using Handler = std::function<void(int fd)>;
    // Listens on 127.0.0.1:`port` (0: a free port). The handler owns the descriptor.
    Listener(uint16_t port, Handler handler);
    ~Listener();
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

int connect_to(uint16_t port);
bool send_text(int fd, const std::string& text);
// Reads until end of input (or until `limit` bytes); waits at most `seconds` in all.
std::string read_all(int fd, size_t limit = SIZE_MAX, double seconds = 10);
// Reads a request or reply head up to and including the blank line.
std::string read_head(int fd);

} // namespace morvessa::network::testkit
