/*
 * Runs the notification commands by name against a scripted notification centre and compares their
 * JSON answers and error texts. The fixture installs the centre before each test and detaches it
 * afterwards, while its two helpers look a command up in the table and call it with JSON
 * arguments. A test steers the outcome through the centre's fields and reads what reached it from
 * `added`.
 */
#include "notifications/system_notifications.h"
#include "notifications/tests/scripted_center.h"
#include "platform/tests/fake_app.h"
#include "shell/context.h"
#include "shell/notification_commands.h"
#include "shell/tests/command_calls.h"

#include <gtest/gtest.h>

namespace morvessa::shell {
namespace {

using nlohmann::json;
using platform::NotificationPermission;

class NotificationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { notifications::use_notification_center(center); }
    // The centre is installed through a free function, not through the context, so it has to be
    // detached here or the next test could still find this one.
    void TearDown() override { notifications::use_notification_center(nullptr); }

    const Command& command(const std::string& name) {
        return testing::command_named(commands, name);
    }
    Result<json> call(const std::string& name, const json& args = json::object()) {
        return testing::call_command(commands, context, name, args);
    }

    std::shared_ptr<testing::ScriptedCenter> center = std::make_shared<testing::ScriptedCenter>();
    testing::FakeApp app;
    Context context{app};
    std::vector<Command> commands = notification_commands();
};

TEST_F(NotificationCommandsTest, RunWhereTheCommandTableSays) {
    const std::vector<std::pair<std::string, Runs>> expected = {
        {"notification_permission", Runs::Async},  {"request_notification_permission", Runs::Async},
        {"show_system_notification", Runs::Async}, {"companion_available", Runs::Main},
        {"update_companion_snapshot", Runs::Main},
    };
    // The loop looks up expected names only, so an extra command in the table would go unnoticed
    // without this count.
    ASSERT_EQ(commands.size(), expected.size());
    for (const auto& [name, runs] : expected)
        EXPECT_EQ(command(name).runs, runs) << name;
}

TEST_F(NotificationCommandsTest, PermissionAnswersNullFalseOrTrue) {
    // Null stands for a permission that is not determined yet, which keeps it apart from a
    // refusal, answered with false.
    const std::vector<std::pair<NotificationPermission, json>> cases = {
        {NotificationPermission::NotDetermined, nullptr},
        {NotificationPermission::Denied, false},
        {NotificationPermission::Authorized, true},
    };
    for (const auto& [state, answer] : cases) {
        center->state = state;
        auto result = call("notification_permission");
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result, answer);
    }
    // A centre that drops the request must give an error and not null, since null already means
    // "not determined".
    center->mode = testing::ScriptedCenter::Answer::Drop;
    EXPECT_EQ(call("notification_permission").error(), "Система не ответила");
}

TEST_F(NotificationCommandsTest, RequestPermissionAnswersGrantedOrTheRefusal) {
    EXPECT_EQ(*call("request_notification_permission"), "granted");
    center->granted = false;
    EXPECT_EQ(call("request_notification_permission").error(),
              "Уведомления не разрешены или система не ответила");
}

TEST_F(NotificationCommandsTest, ShowSystemNotificationUsesThePagesIdentifier) {
    auto shown = call("show_system_notification",
                      {{"id", "123456789"}, {"title", "Напоминание"}, {"body", "Позвонить"}});
    ASSERT_TRUE(shown.ok());
    EXPECT_TRUE(shown->is_null());
    ASSERT_EQ(center->added.size(), 1u);
    // The page's id is kept and prefixed: "123456789" becomes "morvessa:immediate:123456789".
    EXPECT_EQ(center->added[0].identifier, "morvessa:immediate:123456789");
    EXPECT_EQ(center->added[0].title, "Напоминание");
    EXPECT_EQ(center->added[0].body, "Позвонить");
    EXPECT_EQ(center->added[0].delay, 1.0);

    // The centre records a notification even when it does not accept it, so this call raises
    // `added` to two entries.
    center->accept = false;
    EXPECT_EQ(
        call("show_system_notification", {{"id", "1"}, {"title", "t"}, {"body", "b"}}).error(),
        "Система не подтвердила уведомление");
    // The id is the number 1 here, not the text "1", so the call fails on its arguments and the
    // count stays at two.
    EXPECT_FALSE(call("show_system_notification", {{"id", 1}, {"title", "t"}, {"body", "b"}}).ok());
    EXPECT_EQ(center->added.size(), 2u) << "a bad argument never reaches the centre";
}

TEST_F(NotificationCommandsTest, SnapshotCommandAcceptsNullAndRefusesNul) {
    auto cleared = call("update_companion_snapshot", {{"snapshot", nullptr}});
    ASSERT_TRUE(cleared.ok());
    EXPECT_TRUE(cleared->is_null());
    // The explicit length 3 keeps the NUL in the string; built from the literal alone it would end
    // after "{}" and test nothing.
    EXPECT_EQ(call("update_companion_snapshot", {{"snapshot", std::string("{}\0", 3)}}).error(),
              "Invalid companion snapshot");
    // Leaving the argument out is an error, although an explicit null is accepted above.
    EXPECT_FALSE(call("update_companion_snapshot", json::object()).ok());
    EXPECT_TRUE(call("companion_available")->is_boolean());
}

} // namespace
} // namespace morvessa::shell
