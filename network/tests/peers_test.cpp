/*
 * Tests how the network client's JSON status is turned into a list of peer names and addresses,
 * both for odd entries within a good status and for text that is no usable status.
 */
#include "network/peers.h"

#include <gtest/gtest.h>

using namespace morvessa::network::net;

// Nine entries go in and five come out. A peer without a non-empty text as its first address is
// dropped, as is one that is not an object. The name is `DNSName` without its trailing dots, then
// `HostName` ("phone"), and stays empty when neither is usable, as with the number 7.
TEST(ParsePeers, NamesAndFirstAddressesInNodeKeyOrder) {
    auto status = R"({
      "BackendState": "Running",
      "Peer": {
        "nodekey:c": {"DNSName": "home-box.tail.test.", "HostName": "box",
                      "TailscaleIPs": ["100.64.0.5", "fd7a::5"]},
        "nodekey:a": {"DNSName": "", "HostName": "phone", "TailscaleIPs": ["100.64.0.9"]},
        "nodekey:b": {"DNSName": "gone.tail.test.", "TailscaleIPs": []},
        "nodekey:d": {"HostName": 7, "TailscaleIPs": ["100.64.0.11"]},
        "nodekey:e": {"DNSName": "dots...", "TailscaleIPs": ["100.64.0.12"]},
        "nodekey:f": {"DNSName": "x", "TailscaleIPs": [""]},
        "nodekey:g": {"DNSName": "y", "TailscaleIPs": [5]},
        "nodekey:h": "not a peer",
        "nodekey:B": {"HostName": "", "TailscaleIPs": ["100.64.0.2"]}
      }
    })";
    std::vector<PeerEntry> expected = {
        {"", "100.64.0.2"}, // "B" sorts before lower-case keys
        {"phone", "100.64.0.9"}, {"home-box.tail.test", "100.64.0.5"},
        {"", "100.64.0.11"},     {"dots", "100.64.0.12"},
    };
    EXPECT_EQ(parse_peers(status), expected);
}

// Bad input must give an empty list; an exception would fail the test.
TEST(ParsePeers, UnreadableStatusGivesNoPeers) {
    for (const char* status : {"", "failed to connect", "[]", R"({"Peer": []})", R"({"Self": {}})",
                               R"({"Peer": {}} trailing)"})
        EXPECT_TRUE(parse_peers(status).empty()) << status;
}
