#include "network/peers.h"

#include "network/net.h"
#include "platform/process.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace morvessa::network::net {
namespace {

using namespace std::chrono_literals;

// The status call answers from the daemon at once; the bound keeps a hung client from
// freezing the window.
constexpr auto status_timeout = 10s;

std::optional<std::string> status_output() {
    auto client = binary("tailscale");
    auto control = socket();
    if (!client || !control)
        return std::nullopt;
    auto run = platform::run_process(
        {{client->string(), "--socket=" + control->string(), "status", "--json"},
         "",
         status_timeout,
         {}});
    if (!run)
        return std::nullopt;
    return run->out;
}

std::string first_label_lowercase(std::string_view name) {
    std::string label(name.substr(0, name.find('.')));
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return label;
}

} // namespace

std::vector<PeerEntry> parse_peers(std::string_view status) {
    auto parsed = nlohmann::json::parse(status, nullptr, false);
    if (!parsed.is_object())
        return {};
    auto peer_list = parsed.find("Peer");
    if (peer_list == parsed.end() || !peer_list->is_object())
        return {};
    // nlohmann's object iterates its keys sorted as byte strings.
    std::vector<PeerEntry> entries;
    for (const auto& [key, peer] : peer_list->items()) {
        if (!peer.is_object())
            continue;
        auto ips = peer.find("TailscaleIPs");
        if (ips == peer.end() || !ips->is_array() || ips->empty() || !ips->front().is_string() ||
            ips->front().get<std::string>().empty())
            continue;
        std::string name;
        auto dns = peer.find("DNSName");
        auto host = peer.find("HostName");
        if (dns != peer.end() && dns->is_string() && !dns->get<std::string>().empty()) {
            name = dns->get<std::string>();
            while (!name.empty() && name.back() == '.')
                name.pop_back();
        } else if (host != peer.end() && host->is_string()) {
            name = host->get<std::string>();
        }
        entries.emplace_back(std::move(name), ips->front().get<std::string>());
    }
    return entries;
}

std::vector<PeerEntry> peers() {
    auto output = status_output();
    return output ? parse_peers(*output) : std::vector<PeerEntry>{};
}

std::optional<std::string> peer_address(std::string_view host) {
    auto output = status_output();
    if (!output)
        return std::nullopt;
    auto wanted = first_label_lowercase(host);
    for (const auto& [name, address] : parse_peers(*output))
        if (first_label_lowercase(name) == wanted)
            return address;
    return std::nullopt;
}

} // namespace morvessa::network::net
