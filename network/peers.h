#pragma once

// The network's peers as the client's status reports them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvessa::network::net {

// Name (possibly empty) and first address of one peer.
using PeerEntry = std::pair<std::string, std::string>;

// Reads the client's `status --json` output: the peers in the order of their node keys,
// each with its name-system name (trailing dots removed) or host name, and its first
// address. Peers without an address are left out; unreadable output gives none.
std::vector<PeerEntry> parse_peers(std::string_view status);

// Runs the client's status; empty when the client, its socket or its answer is missing.
std::vector<PeerEntry> peers();

// The address of the first peer whose first name label equals that of `host`, compared
// case-insensitively.
std::optional<std::string> peer_address(std::string_view host);

} // namespace morvessa::network::net
