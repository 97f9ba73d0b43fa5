#include "shell/notification_commands.h"

#include "notifications/companions.h"
#include "notifications/system_notifications.h"

namespace morvessa::shell {

std::vector<Command> notification_commands() {
    using nlohmann::json;
    using platform::NotificationPermission;
    return {
        {"notification_permission",
         {},
         Runs::Async,
         [](Context&, const json&) -> Result<json> {
             auto state = notifications::permission();
             if (!state)
                 return std::move(state).take_error();
             switch (*state) {
             case NotificationPermission::NotDetermined:
                 return json(nullptr);
             case NotificationPermission::Denied:
                 return json(false);
             case NotificationPermission::Authorized:
                 break;
             }
             return json(true);
         }},
        {"request_notification_permission",
         {},
         Runs::Async,
         [](Context&, const json&) -> Result<json> {
             if (auto granted = notifications::authorize(); !granted)
                 return std::move(granted).take_error();
             return json("granted");
         }},
        {"show_system_notification",
         {{"id", ArgType::String}, {"title", ArgType::String}, {"body", ArgType::String}},
         Runs::Async,
         [](Context&, const json& args) -> Result<json> {
             auto added = notifications::add("morvessa:immediate:" + args["id"].get<std::string>(),
                                             args["title"].get<std::string>(),
                                             args["body"].get<std::string>(), 1.0);
             if (!added)
                 return std::move(added).take_error();
             return json(nullptr);
         }},
        {"companion_available",
         {},
         Runs::Main,
         [](Context&, const json&) -> Result<json> {
             return json(notifications::companion_available());
         }},
        {"update_companion_snapshot",
         {{"snapshot", ArgType::String, true}},
         Runs::Main,
         [](Context&, const json& args) -> Result<json> {
             std::optional<std::string> snapshot;
             if (args["snapshot"].is_string())
                 snapshot = args["snapshot"].get<std::string>();
             if (auto updated = notifications::update_companion_snapshot(snapshot); !updated)
                 return std::move(updated).take_error();
             return json(nullptr);
         }},
    };
}

} // namespace morvessa::shell
