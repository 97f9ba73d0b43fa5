#include "shell/worker_commands.h"

#include "notifications/notification_worker.h"
#include "shell/context.h"

namespace morvessa::shell {

using nlohmann::json;

std::vector<Command> worker_commands() {
    ArgSpec config{"config",
                   ArgType::Object,
                   true,
                   {{"base", ArgType::String},
                    {"token", ArgType::String},
                    {"scope", ArgType::String},
                    {"clientId", ArgType::String}}};
    return {
        {"configure_background_notifications",
         {config},
         Runs::Main,
         [](Context& context, const json& args) -> Result<json> {
             const json& given = args.at("config");
             // Sign-out: nothing to check, the worker stops within one step.
             if (given.is_null()) {
                 context.worker->set(std::nullopt);
                 return json(nullptr);
             }
             auto parsed = notifications::parse_config(given);
             if (!parsed)
                 return std::move(parsed).take_error();
             context.worker->set(std::move(*parsed));
             return json(nullptr);
         }},
    };
}

Result<void> start_notification_worker(Context& context) {
    return notifications::start(context.worker);
}

} // namespace morvessa::shell
