/*
 * Feeds the background notification settings to the first worker command and looks at the slot it
 * fills, `context.worker`. Calls go through the argument check first and then the command itself,
 * so a test can meet a refusal from either stage. The slot must change only when a call succeeds.
 */
#include "platform/tests/fake_app.h"
#include "shell/argument_check.h"
#include "shell/context.h"
#include "shell/worker_commands.h"

#include <gtest/gtest.h>

namespace morvessa::shell {
namespace {

using nlohmann::json;

// A complete, accepted configuration. Tests copy it and spoil one field, so a refusal can only
// come from that field.
const json kConfig = {{"base", "http://127.0.0.1:8019"},
                      {"token", "ключ"},
                      {"scope", "c0ffee"},
                      {"clientId", "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b"}};

class WorkerCommandsTest : public ::testing::Test {
protected:
    Result<json> configure(const json& args) {
        // Arguments of the wrong shape are turned away here, so the command's own code runs only
        // on arguments that fit its declaration.
        if (auto checked = check_arguments(command, args); !checked)
            return std::move(checked).take_error();
        return command.run(context, args);
    }

    testing::FakeApp app;
    Context context{app};
    Command command = worker_commands().at(0);
};

TEST_F(WorkerCommandsTest, StoresChecksAndClearsTheConfiguration) {
    // The command was picked by position, so its name is confirmed before anything else is
    // concluded.
    ASSERT_EQ(command.name, "configure_background_notifications");
    EXPECT_EQ(command.runs, Runs::Main);

    auto stored = configure({{"config", kConfig}});
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_TRUE(stored->is_null());
    auto held = context.worker->get();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->client_id, "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b");

    // A refused configuration leaves the slot as it was.
    json bad_base = kConfig;
    // Still text, so its type is right and it is the value that gets refused.
    bad_base["base"] = "сервер";
    auto refused = configure({{"config", bad_base}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Неверный адрес сервера");
    json bad_scope = kConfig;
    bad_scope["scope"] = "xyz";
    refused = configure({{"config", bad_scope}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Неверные настройки уведомлений");
    // Compares with the value read before the two refusals; neither may clear or partly replace
    // it.
    EXPECT_EQ(context.worker->get(), held);

    // An explicit null empties the slot, whereas leaving `config` out is an error, as the next
    // test shows.
    auto cleared = configure({{"config", nullptr}});
    ASSERT_TRUE(cleared.ok());
    EXPECT_EQ(context.worker->get(), std::nullopt);
}

TEST_F(WorkerCommandsTest, MissingOrMistypedFieldsAreArgumentErrors) {
    json no_client = kConfig;
    no_client.erase("clientId");
    json numeric_token = kConfig;
    numeric_token["token"] = 5;
    // In turn: no `config` at all, text in place of an object, a missing client id, and a number
    // as the token.
    for (const json& args : {json::object(), json{{"config", "text"}}, json{{"config", no_client}},
                             json{{"config", numeric_token}}})
        EXPECT_FALSE(check_arguments(command, args).ok()) << args.dump();
    EXPECT_EQ(context.worker->get(), std::nullopt);
}

} // namespace
} // namespace morvessa::shell
