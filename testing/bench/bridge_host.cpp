// Holds the peer bridge open for the bridge benchmark: points it at HOST:PORT, prints
// "ready" once its listener is bound, and runs until its standard input closes.
// usage: bridge_host HOST PORT

#include "network/bridge.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace morvessa::network;
    if (argc != 3) {
        std::fprintf(stderr, "usage: bridge_host HOST PORT\n");
        return 2;
    }
    long port = std::strtol(argv[2], nullptr, 10);
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "bad port %s\n", argv[2]);
        return 2;
    }
    net::bridge_to(argv[1], static_cast<uint16_t>(port));
    if (!net::start_bridge()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", net::bridge_port);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
