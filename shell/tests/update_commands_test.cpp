/*
 * Calls the update commands by name on top of the Updates fixture, using the update state inside
 * the shell context. The single test is one sequence: each answer depends on what the calls before
 * it left in that state, so the order of the lines matters.
 */
#include "shell/context.h"
#include "shell/tests/command_calls.h"
#include "shell/update_commands.h"
#include "shell/updates/tests/updates_fixture.h"

#include <gtest/gtest.h>

using namespace morvessa;
using namespace morvessa::testing;
using nlohmann::json;

// The commands reach the program's update state through its context.
class UpdateCommands : public Updates {
protected:
    void SetUp() override {
        Updates::SetUp();
        // Done after the base SetUp so that the context's update state works with the settings the
        // fixture has prepared.
        context.updates.settings = state.settings;
    }
    void TearDown() override {
        // A started installation goes on after the command has answered and ends in a restart; the
        // fixture must not be taken down before that.
        if (context.updates.pending.installing) {
            EXPECT_TRUE(eventually([&] { return app.restarted.load(); }));
        }
        Updates::TearDown();
    }

    shell::Context context{app};
};

TEST_F(UpdateCommands, AnswerWithTheUpdateState) {
    auto commands = shell::update_commands();
    auto run = [&](const std::string& name, const json& args) {
        return call_command(commands, context, name, args);
    };
    offer("0.2.0");
    // An update is already on offer, but the status only reports what a check has found, and none
    // has run yet.
    EXPECT_EQ(*run("get_update_status", json::object()), no_update);
    EXPECT_EQ(*run("check_update_now", json::object()), offered("0.2.0"));
    EXPECT_EQ(*run("get_update_status", json::object()), offered("0.2.0"));
    // The version must equal the one found by the check, 0.2.0; the refusal leaves that offer in
    // place for the next call.
    EXPECT_EQ(run("install_update", {{"version", "0.1.0"}}).error(),
              "Доступная версия изменилась. Проверьте обновления ещё раз.");
    EXPECT_EQ(*run("install_update", {{"version", "0.2.0"}}),
              json("Обновление 0.2.0 установлено. Перезапускаю…"));
    EXPECT_EQ(run("check_update_now", json::object()).error(), "Установка обновления уже идёт");
}
