#include "platform/tests/fake_app.h"
#include "shell/command_table.h"
#include "shell/context.h"
#include "shell/dispatcher.h"
#include "shell/launch_options.h"

#include <gtest/gtest.h>
#include <set>

using namespace morvessa;
using namespace morvessa::shell;
using nlohmann::json;

namespace {

// A table exercising every argument shape the real commands use.
std::vector<Command> probe_table(int& runs) {
    auto count = [&runs](Context&, const json& args) -> Result<json> {
        ++runs;
        return args;
    };
    return {
        {"bridge_to", {{"host", ArgType::String}, {"port", ArgType::Port}}, Runs::Main, count},
        {"set_launch_at_login", {{"enabled", ArgType::Boolean}}, Runs::Main, count},
        {"update_companion_snapshot", {{"snapshot", ArgType::String, true}}, Runs::Main, count},
        {"configure_background_notifications",
         {{"config",
           ArgType::Object,
           true,
           {{"base", ArgType::String}, {"token", ArgType::String}}}},
         Runs::Main,
         count},
        {"sync_agenda_notifications",
         {{"scope", ArgType::String},
          {"items", ArgType::Array, false, {{"key", ArgType::String}, {"at", ArgType::String}}}},
         Runs::Async,
         count},
    };
}

struct Settled {
    int calls = 0;
    std::optional<Result<json>> result;
};

Dispatcher::Settle recorder(Settled& settled) {
    return [&settled](Result<json> r) {
        ++settled.calls;
        settled.result.emplace(std::move(r));
    };
}

} // namespace

TEST(Dispatcher, ChecksArgumentsByKeyBeforeTheCommandRuns) {
    struct Case {
        const char* name;
        json args;
        bool accepted;
        const char* error_mentions;
    } cases[] = {
        {"bridge_to", {{"host", "srv"}, {"port", 8000}}, true, ""},
        {"bridge_to", {{"host", "srv"}, {"port", 0}}, true, ""},
        {"bridge_to", {{"host", "srv"}, {"port", 65535}}, true, ""},
        {"bridge_to", {{"host", "srv"}, {"port", 65536}}, false, "port"},
        {"bridge_to", {{"host", "srv"}, {"port", -1}}, false, "port"},
        {"bridge_to", {{"host", "srv"}, {"port", 80.5}}, false, "port"},
        {"bridge_to", {{"host", "srv"}, {"port", "8000"}}, false, "port"},
        {"bridge_to", {{"host", 7}, {"port", 8000}}, false, "host"},
        {"bridge_to", {{"port", 8000}}, false, "host"},
        {"bridge_to", json::array(), false, "bridge_to"},
        {"bridge_to", json(nullptr), false, "bridge_to"},
        {"set_launch_at_login", {{"enabled", 1}}, false, "enabled"},
        {"set_launch_at_login", {{"enabled", false}, {"extra", "ignored"}}, true, ""},
        {"update_companion_snapshot", {{"snapshot", nullptr}}, true, ""},
        {"update_companion_snapshot", {{"snapshot", 12}}, false, "snapshot"},
        {"update_companion_snapshot", json::object(), false, "snapshot"},
        {"configure_background_notifications", {{"config", nullptr}}, true, ""},
        {"configure_background_notifications",
         {{"config", {{"base", "b"}}}},
         false,
         "config.token"},
        {"configure_background_notifications", {{"config", "text"}}, false, "config"},
    };
    for (const auto& c : cases) {
        morvessa::testing::FakeApp app;
        Context context(app);
        int runs = 0;
        Dispatcher dispatcher(context, probe_table(runs));
        Settled settled;
        dispatcher.dispatch(c.name, c.args, recorder(settled));
        ASSERT_EQ(settled.calls, 1) << c.args;
        EXPECT_EQ(settled.result->ok(), c.accepted) << c.name << " " << c.args;
        EXPECT_EQ(runs, c.accepted ? 1 : 0) << c.args;
        if (!c.accepted) {
            EXPECT_NE(settled.result->error().find(c.error_mentions), std::string::npos)
                << settled.result->error();
        }
    }
}

TEST(Dispatcher, MatchesNamesExactly) {
    morvessa::testing::FakeApp app;
    Context context(app);
    int runs = 0;
    Dispatcher dispatcher(context, probe_table(runs));
    for (const char* name : {"Bridge_to", "bridge_to ", " bridge_to", "BRIDGE_TO", "bridge", ""}) {
        Settled settled;
        dispatcher.dispatch(name, json{{"host", "h"}, {"port", 1}}, recorder(settled));
        ASSERT_EQ(settled.calls, 1);
        EXPECT_FALSE(settled.result->ok()) << name;
    }
    EXPECT_EQ(runs, 0);
}

TEST(Dispatcher, RefusesByteArgumentsAndSettlesAsyncCommandsOnTheMainThread) {
    morvessa::testing::FakeApp app;
    Context context(app);
    int runs = 0;
    Dispatcher dispatcher(context, probe_table(runs));

    Settled bytes;
    dispatcher.dispatch("set_launch_at_login", fail("аргументы переданы байтами"), recorder(bytes));
    ASSERT_EQ(bytes.calls, 1);
    EXPECT_FALSE(bytes.result->ok());

    Settled later;
    json items = json::array({{{"key", "k"}, {"at", "2026-12-31T10:00:00Z"}}});
    dispatcher.dispatch("sync_agenda_notifications", json{{"scope", "s"}, {"items", items}},
                        recorder(later));
    EXPECT_EQ(later.calls, 0);
    ASSERT_TRUE(app.run_main_jobs());
    ASSERT_EQ(later.calls, 1);
    EXPECT_TRUE(later.result->ok());

    Settled bad_item;
    json wrong = json::array({{{"key", "k"}, {"at", 1700000000}}});
    dispatcher.dispatch("sync_agenda_notifications", json{{"scope", "s"}, {"items", wrong}},
                        recorder(bad_item));
    ASSERT_EQ(bad_item.calls, 1);
    EXPECT_NE(bad_item.result->error().find("items[0].at"), std::string::npos);
}

TEST(Dispatcher, ACommandThatThrowsStillAnswersOnce) {
    morvessa::testing::FakeApp app;
    Context context(app);
    Dispatcher dispatcher(context,
                          {{"boom", {}, Runs::Main, [](Context&, const json& args) -> Result<json> {
                                return args.at("missing");
                            }}});
    Settled settled;
    dispatcher.dispatch("boom", json::object(), recorder(settled));
    ASSERT_EQ(settled.calls, 1);
    EXPECT_FALSE(settled.result->ok());
}

TEST(CommandTable, NamesAreUniqueAndThePhoneOnlyCommandsAnswerAsFixed) {
    morvessa::testing::FakeApp app;
    Context context(app);
    Dispatcher dispatcher(context, command_table());
    std::set<std::string> names;
    for (const auto& c : dispatcher.table())
        EXPECT_TRUE(names.insert(c.name).second) << c.name;

    struct Case {
        const char* name;
        json args;
        bool ok;
        json result;
        const char* error;
    } cases[] = {
        {"register_push", json::object(), false, nullptr, "Push доступен на iPhone"},
        {"unregister_push", json::object(), true, nullptr, ""},
        {"restart_private_network", json::object(), false, nullptr,
         "перезапуск встроенной сети нужен только на телефоне"},
        {"sync_agenda_notifications",
         {{"scope", "abc"}, {"items", json::array()}},
         true,
         json::array(),
         ""},
    };
    for (const auto& c : cases) {
        Settled settled;
        dispatcher.dispatch(c.name, c.args, recorder(settled));
        while (settled.calls == 0 && app.run_main_jobs()) {
        }
        ASSERT_EQ(settled.calls, 1) << c.name;
        ASSERT_EQ(settled.result->ok(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(settled.result->value(), c.result);
        } else {
            EXPECT_EQ(settled.result->error(), c.error);
        }
    }
}

TEST(LaunchOptions, BackgroundMatchesOnlyTheExactArgument) {
    struct Case {
        std::vector<std::string> args;
        bool background;
    } cases[] = {
        {{}, false},
        {{"--background"}, true},
        {{"morvessa://enroll/x", "--background"}, true},
        {{"--background=1"}, false},
        {{"-background"}, false},
        {{"--backgrounds"}, false},
        {{"--Background"}, false},
        {{" --background"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(starts_in_background(c.args), c.background) << ::testing::PrintToString(c.args);
}
