#pragma once

// The peer bridge: a listener on 127.0.0.1:8019 that carries every connection through the
// daemon's proxy to the current destination, so the page can reach a peer of the network.

#include "platform/result.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace morvessa::network::net {

inline constexpr uint16_t bridge_port = 8019;
inline constexpr const char* bridge_address = "http://127.0.0.1:8019";
inline constexpr const char* bridge_port_taken =
    "Частная сеть недоступна: порт 8019 на этом компьютере занят другой программой";

// The destination ("host:port") connections are carried to; empty until the first
// `bridge_to`. A connection reads it once, when it is accepted.
struct Target {
    std::mutex mutex;
    std::string destination;
};
Target& target();

// Points the bridge at `host`:`port`, starting the listener on first use, and answers the
// bridge's address. While another program holds the port it refuses: that program would
// receive the page's requests and their access key. A later call tries to bind again.
Result<std::string> bridge_to(const std::string& host, uint16_t port);

// Binds the listener and starts its accept thread, once per process. Whether it is running.
bool start_bridge();

// Copies `from` to `to` until end of input or an error, then shuts down the writing side
// of `to`.
void relay(int from, int to);

} // namespace morvessa::network::net
