#include "shell/phone_only_commands.h"

namespace morvessa::shell {

std::vector<Command> phone_only_commands() {
    using nlohmann::json;
    return {
        {"register_push",
         {},
         Runs::Async,
         [](Context&, const json&) -> Result<json> { return fail("Push доступен на iPhone"); }},
        {"unregister_push",
         {},
         Runs::Async,
         [](Context&, const json&) -> Result<json> { return json(nullptr); }},
        {"restart_private_network",
         {},
         Runs::Main,
         [](Context&, const json&) -> Result<json> {
             return fail("перезапуск встроенной сети нужен только на телефоне");
         }},
        // The background worker schedules agenda notices itself on the desktop, so the
        // page's list is checked and dropped.
        {"sync_agenda_notifications",
         {{"scope", ArgType::String},
          {"items",
           ArgType::Array,
           false,
           {{"key", ArgType::String},
            {"title", ArgType::String},
            {"body", ArgType::String},
            {"at", ArgType::String}}}},
         Runs::Async,
         [](Context&, const json&) -> Result<json> { return json::array(); }},
    };
}

} // namespace morvessa::shell
