#include "shell/network_commands.h"

#include "network/accept.h"
#include "network/bridge.h"
#include "network/join.h"
#include "network/net.h"
#include "network/peers.h"
#include "shell/context.h"

namespace morvessa::shell {

using nlohmann::json;
namespace net = network::net;

std::vector<Command> network_commands() {
    return {
        // Enrollment waits on the client for minutes at worst, so it runs on the pool; the
        // page sees the same progress events and the same answer.
        {"accept_enrollment",
         {{"text", ArgType::String}, {"name", ArgType::String}},
         Runs::Async,
         [](Context& context, const json& args) -> Result<json> {
             auto outcome = net::accept_enrollment(context.app, args.at("text").get<std::string>(),
                                                   args.at("name").get<std::string>());
             if (!outcome)
                 return std::move(outcome).take_error();
             return json::parse(net::to_json(*outcome).dump());
         }},
        {"saved_server",
         {},
         Runs::Main,
         [](Context&, const json&) -> Result<json> {
             auto server = network::accept::saved_server();
             return server ? json(*server) : json(nullptr);
         }},
        {"peers",
         {},
         Runs::Main,
         [](Context&, const json&) -> Result<json> {
             json list = json::array();
             for (const auto& [name, address] : net::peers())
                 list.push_back({name, address});
             return list;
         }},
        {"bridge_to",
         {{"host", ArgType::String}, {"port", ArgType::Port}},
         Runs::Main,
         [](Context&, const json& args) -> Result<json> {
             auto bridge = net::bridge_to(args.at("host").get<std::string>(),
                                          args.at("port").get<uint16_t>());
             if (!bridge)
                 return std::move(bridge).take_error();
             return json(*bridge);
         }},
        {"peer_address",
         {{"host", ArgType::String}},
         Runs::Main,
         [](Context&, const json& args) -> Result<json> {
             auto address = net::peer_address(args.at("host").get<std::string>());
             return address ? json(*address) : json(nullptr);
         }},
    };
}

void start_network_daemon(Context& context) {
    context.daemon.keep(net::start_daemon_unless_running());
}

} // namespace morvessa::shell
