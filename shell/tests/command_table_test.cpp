#include "shell/command_table.h"

#include <gtest/gtest.h>
#include <map>

using namespace morvessa::shell;

namespace {

struct Expected {
    std::vector<std::pair<std::string, ArgType>> args;
    Runs runs;
    bool nullable_first = false;
};

std::string describe(const Command& c) {
    std::string out = c.name + "(";
    for (const auto& a : c.args)
        out +=
            a.key + ":" + std::to_string(static_cast<int>(a.type)) + (a.nullable ? "?" : "") + " ";
    return out + (c.runs == Runs::Main ? ") main" : ") async");
}

} // namespace

// The page relies on exactly these names, argument keys and types.
TEST(CommandTable, HoldsEveryCommandWithItsArgumentsAndThread) {
    const std::map<std::string, Expected> expected = {
        {"check_update_now", {{}, Runs::Async}},
        {"get_update_status", {{}, Runs::Main}},
        {"install_update", {{{"version", ArgType::String}}, Runs::Async}},
        {"set_launch_at_login", {{{"enabled", ArgType::Boolean}}, Runs::Main}},
        {"launch_at_login_enabled", {{}, Runs::Main}},
        {"open_attachment",
         {{{"url", ArgType::String}, {"token", ArgType::String}, {"filename", ArgType::String}},
          Runs::Async}},
        // Joining the network can take minutes; it runs off the main thread so the window
        // stays responsive, with the same events and answer.
        {"accept_enrollment",
         {{{"text", ArgType::String}, {"name", ArgType::String}}, Runs::Async}},
        {"saved_server", {{}, Runs::Main}},
        {"restart_private_network", {{}, Runs::Main}},
        {"peers", {{}, Runs::Main}},
        {"bridge_to", {{{"host", ArgType::String}, {"port", ArgType::Port}}, Runs::Main}},
        {"peer_address", {{{"host", ArgType::String}}, Runs::Main}},
        {"notification_permission", {{}, Runs::Async}},
        {"request_notification_permission", {{}, Runs::Async}},
        {"show_system_notification",
         {{{"id", ArgType::String}, {"title", ArgType::String}, {"body", ArgType::String}},
          Runs::Async}},
        {"register_push", {{}, Runs::Async}},
        {"unregister_push", {{}, Runs::Async}},
        {"configure_background_notifications", {{{"config", ArgType::Object}}, Runs::Main, true}},
        {"sync_agenda_notifications",
         {{{"scope", ArgType::String}, {"items", ArgType::Array}}, Runs::Async}},
        {"companion_available", {{}, Runs::Main}},
        {"update_companion_snapshot", {{{"snapshot", ArgType::String}}, Runs::Main, true}},
    };
    auto table = command_table();
    EXPECT_EQ(table.size(), expected.size());
    for (const auto& command : table) {
        auto found = expected.find(command.name);
        ASSERT_NE(found, expected.end()) << "unexpected command " << command.name;
        const Expected& e = found->second;
        ASSERT_EQ(command.args.size(), e.args.size()) << describe(command);
        for (size_t i = 0; i < e.args.size(); ++i) {
            EXPECT_EQ(command.args[i].key, e.args[i].first) << describe(command);
            EXPECT_EQ(command.args[i].type, e.args[i].second) << describe(command);
            EXPECT_EQ(command.args[i].nullable, i == 0 && e.nullable_first) << describe(command);
        }
        EXPECT_EQ(command.runs, e.runs) << describe(command);
    }
}
