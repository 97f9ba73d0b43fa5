#pragma once

// The peer bridge: a listener on 127.0.0.1:8019 that carries every connection through the
// daemon's proxy to the current destination, so the page can reach a peer of the network.

#include <cstdint>
#include <mutex>
#include <string>

namespace morvessa::network::net {

inline constexpr uint16_t bridge_port = 8019;
inline constexpr const char* bridge_address = "http://127.0.0.1:8019";

// The destination ("host:port") connections are carried to; empty until the first
// `bridge_to`. A connection reads it once, when it is accepted.
struct Target {
    std::mutex mutex;
    std::string destination;
};
Target& target();

// Points the bridge at `host`:`port`, starting the listener on first use (a failed bind is
// tried again at the next call), and answers the bridge's address.
std::string bridge_to(const std::string& host, uint16_t port);

// Binds the listener and starts its accept thread, once per process. Whether it is running.
bool start_bridge();

// Copies `from` to `to` until end of input or an error, then shuts down the writing side
// of `to`.
void relay(int from, int to);

} // namespace morvessa::network::net
