#include "platform/paths.h"
#include "platform/tests/fake_app.h"
#include "platform/tests/fake_home.h"
#include "shell/context.h"
#include "shell/launch_agent_commands.h"
#include "shell/tests/command_calls.h"

using namespace morvessa;
using namespace morvessa::testing;

// The commands on this system's back end, for a program that is not in its build folder.
class LaunchAgentCommands : public FakeHome {
protected:
    fs::path entry() const { return home / ".config/autostart/com.morvessa.background.desktop"; }
    fs::path marker() const { return home / ".local/share/Morvessa/autostart-disabled"; }
};

TEST_F(LaunchAgentCommands, TurnTheRunningProgramOnAndOff) {
    FakeApp app;
    shell::Context context(app);
    auto commands = shell::launch_agent_commands();
    auto run = [&](const std::string& name, const nlohmann::json& args) {
        return call_command(commands, context, name, args);
    };
    EXPECT_EQ(*run("launch_at_login_enabled", nlohmann::json::object()), false);
    EXPECT_EQ(*run("set_launch_at_login", {{"enabled", true}}), true);
    // The entry starts this program in the background.
    EXPECT_NE(slurp(entry()).find("\nExec=\"" + platform::executable_path().string() +
                                  "\" --background\n"),
              std::string::npos);
    EXPECT_EQ(*run("launch_at_login_enabled", nlohmann::json::object()), true);
    EXPECT_EQ(*run("set_launch_at_login", {{"enabled", false}}), false);
    EXPECT_TRUE(fs::exists(marker()));
    ::unsetenv("HOME");
    EXPECT_EQ(run("set_launch_at_login", {{"enabled", true}}).error(), "Не найдена домашняя папка");
}
