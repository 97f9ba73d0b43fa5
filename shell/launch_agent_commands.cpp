#include "shell/launch_agent_commands.h"

#include "shell/launch_agent/launch_agent.h"

namespace morvessa::shell {
namespace {

Result<nlohmann::json> as_json(Result<bool> state) {
    if (!state)
        return std::move(state).take_error();
    return nlohmann::json(*state);
}

} // namespace

std::vector<Command> launch_agent_commands() {
    using nlohmann::json;
    return {
        {"set_launch_at_login",
         {{"enabled", ArgType::Boolean}},
         Runs::Main,
         [](Context&, const json& args) -> Result<json> {
             return as_json(launch_agent::system_launch_agent()->set_launch_at_login(
                 args.at("enabled").get<bool>()));
         }},
        {"launch_at_login_enabled",
         {},
         Runs::Main,
         [](Context&, const json&) -> Result<json> {
             return as_json(launch_agent::system_launch_agent()->launch_at_login_enabled());
         }},
    };
}

} // namespace morvessa::shell
