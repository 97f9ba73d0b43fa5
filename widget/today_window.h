#pragma once

// The widget on the desktop: a small card that shows the current entry and reads the
// snapshot again at the refresh moment or when the program asks.

#include "widget/reload_listener.h"
#include "widget/texts.h"
#include "widget/today_view.h"
#include "widget/wall_clock_timer.h"

#include <gtk/gtk.h>

namespace morvessa::widget {

class TodayWindow {
public:
    TodayWindow(GtkApplication* application, const Texts& texts);
    TodayWindow(const TodayWindow&) = delete;
    TodayWindow& operator=(const TodayWindow&) = delete;

    void present();
    // Makes a new entry from the snapshot on disk and schedules the next refresh.
    void load();

private:
    static gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer self);
    void place();

    const Texts& texts_;
    GtkWidget* window_;
    TodayView view_;
    WallClockTimer refresh_;
    WallClockTimer elapsed_;
    ReloadListener listener_;
    double updated_at_ = 0;
    bool has_data_ = false;
    bool closed_ = false;
};

double now_seconds();

} // namespace morvessa::widget
