/*
 * Builds the table of update commands, each a thin lambda that calls the updates code with the
 * context's shared update state and turns the outcome into JSON. Errors pass through unchanged.
 * Checking and installing run as Async, while reading the status runs on Main.
 */
#include "shell/update_commands.h"

#include "shell/context.h"
#include "shell/updates/update_checks.h"
#include "shell/updates/update_install.h"

namespace morvessa::shell {

std::vector<Command> update_commands() {
    using nlohmann::json;
    return {
        {"check_update_now",
         {},
         Runs::Async,
         [](Context& context, const json&) -> Result<json> {
             auto info = updates::fetch_update(context.app, context.updates);
             if (!info)
                 return std::move(info).take_error();
             return info->to_json();
         }},
        {"get_update_status",
         {},
         Runs::Main,
         [](Context& context, const json&) -> Result<json> {
             // Only reads the state already held, so there is no error to hand on.
             return updates::update_info(context.updates).to_json();
         }},
        {"install_update",
         {{"version", ArgType::String}},
         Runs::Async,
         [](Context& context, const json& args) -> Result<json> {
             // `at` and `get` throw on a missing or non-text value, so this relies on the
             // arguments having been checked against the String declared above.
             auto done = updates::install_update(context.app, context.updates,
                                                 args.at("version").get<std::string>());
             if (!done)
                 return std::move(done).take_error();
             return json(*done);
         }},
    };
}

} // namespace morvessa::shell
