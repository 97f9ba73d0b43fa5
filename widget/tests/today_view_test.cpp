// The content view and the reload signal, on a real display and a real session bus.

#include "platform/freedesktop/tests/session_bus_fixture.h"
#include "widget/reload_listener.h"
#include "widget/today_view.h"

#include <chrono>
#include <gtest/gtest.h>

namespace morvessa::widget {
namespace {

// Gathers label texts depth first, in the order the containers list their children. Visibility is
// the label's own flag: a visible label inside a hidden box is still collected.
void collect_labels(GtkWidget* widget, std::vector<std::string>& texts) {
    if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget))
        texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next)
            collect_labels(GTK_WIDGET(child->data), texts);
        // Frees just the list; the widgets still belong to their container.
        g_list_free(children);
    }
}

std::vector<std::string> labels_of(const TodayView& view) {
    std::vector<std::string> texts;
    collect_labels(view.widget(), texts);
    return texts;
}

class TodayViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // gtk_init_check reports a missing display instead of ending the process, and a skip here
        // keeps the test body from running. The zone set below makes the expected clock times the
        // same on every machine.
        if (!gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "no display";
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST_F(TodayViewTest, ShowsTheHintWithoutDataAndTheDayWithIt) {
    const double now = 1699941600; // 06:00 UTC
    TodayView view(texts_for({"ru"}));
    view.show({now, std::nullopt});
    EXPECT_EQ(labels_of(view), (std::vector<std::string>{"Morvessa", "Откройте приложение"}));

    // Taken 300 seconds before now, hence "5 мин"; the meeting is 300 seconds after 06:00, hence
    // "06:05".
    CompanionSnapshot snapshot{now - 300, 4, 2, "Планёрка", now + 300};
    view.show({now, snapshot});
    EXPECT_EQ(labels_of(view), (std::vector<std::string>{"Morvessa", "4", "2", "06:05", "Планёрка",
                                                         "Обновлено 5 мин назад"}));

    // After the meeting started the row is gone; the "updated" line keeps counting.
    view.show({now + 301, snapshot});
    // The age is now 301 + 300 = 601 seconds, which rounds down to 10 minutes.
    EXPECT_EQ(labels_of(view),
              (std::vector<std::string>{"Morvessa", "4", "2", "Обновлено 10 мин назад"}));
    // Without another show, the age becomes 3600 + 300 = 3900 seconds, or 1 h 5 min. The check
    // relies on this line being the last label.
    view.update_elapsed(now + 3600);
    EXPECT_EQ(labels_of(view).back(), "Обновлено 1 ч 5 мин назад");
}

TEST_F(TodayViewTest, CountsCarryTheirSpokenLabels) {
    TodayView view(texts_for({"en"}));
    view.show({100, CompanionSnapshot{90, 12, 3, std::nullopt, std::nullopt}});
    std::vector<std::pair<std::string, std::string>> spoken;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(GtkWidget*)> walk = [&](GtkWidget* widget) {
        AtkObject* accessible = gtk_widget_get_accessible(widget);
        const char* name = atk_object_get_name(accessible);
        const char* value = atk_object_get_description(accessible);
        // Boxes without a name are passed over, so one more named box would fail the comparison
        // below. A missing description becomes empty text because a string cannot be built from
        // null.
        if (GTK_IS_BOX(widget) && name != nullptr && *name != '\0')
            spoken.emplace_back(name, value ? value : "");
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* child = children; child != nullptr; child = child->next)
                walk(GTK_WIDGET(child->data));
            g_list_free(children);
        }
    };
    walk(view.widget());
    EXPECT_EQ(spoken, (std::vector<std::pair<std::string, std::string>>{{"Unread mail", "12"},
                                                                        {"Urgent tasks", "3"}}));
}

TEST(ReloadListenerTest, HearsTheProgramsReloadSignalWithinASecond) {
    morvessa::testing::SessionBusFixture bus(std::nullopt);
    ASSERT_TRUE(bus.ready());
    int heard = 0;
    // Declared after the counter and the bus, so it is destroyed before them and its callback
    // never outlives the counter.
    ReloadListener listener([&] { ++heard; });
    // Runs the default main context, where the listener's callbacks arrive. The iterations do not
    // block; a blocking one could sleep past the limit when nothing comes in.
    auto run_until = [&](auto done, std::chrono::milliseconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until)
            g_main_context_iteration(nullptr, FALSE);
    };
    // Let the listener reach the bus before the signal is sent.
    run_until([] { return false; }, std::chrono::milliseconds(300));

    auto sent = std::chrono::steady_clock::now();
    // The names are spelled out instead of taken from the header, so changing a constant there
    // fails this test. No destination means a broadcast.
    g_dbus_connection_emit_signal(bus.connection(), nullptr, "/com/morvessa/app/TodayWidget",
                                  "com.morvessa.app.TodayWidget", "Reload", nullptr, nullptr);
    // Emitting only queues the message; this waits until it is written out.
    g_dbus_connection_flush_sync(bus.connection(), nullptr, nullptr);
    // The limit is longer than the second allowed below, so a slow signal fails on its time and a
    // lost one on the count.
    run_until([&] { return heard > 0; }, std::chrono::seconds(2));
    EXPECT_EQ(heard, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
}

} // namespace
} // namespace morvessa::widget
