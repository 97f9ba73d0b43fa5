#pragma once

// Hears the program's request to read the snapshot again: a signal on the session bus.
// Without a session bus the widget still refreshes on its own schedule.

#include <functional>
#include <gio/gio.h>

namespace morvessa::widget {

// The program sends exactly these names.
inline constexpr const char* reload_path = "/com/morvessa/app/TodayWidget";
inline constexpr const char* reload_interface = "com.morvessa.app.TodayWidget";
inline constexpr const char* reload_signal = "Reload";

class ReloadListener {
public:
    explicit ReloadListener(std::function<void()> reload);
    ~ReloadListener();
    ReloadListener(const ReloadListener&) = delete;
    ReloadListener& operator=(const ReloadListener&) = delete;

private:
    static void on_bus(GObject*, GAsyncResult* result, gpointer self);
    static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant*, gpointer self);

    std::function<void()> reload_;
    GCancellable* cancellable_;
    GDBusConnection* connection_ = nullptr;
    guint subscription_ = 0;
};

} // namespace morvessa::widget
