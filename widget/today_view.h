#pragma once

// The widget's content for one timeline entry: the headline, then either the hint to open
// the program or the counts, the next meeting and how old the data is.

#include "widget/companion_snapshot.h"
#include "widget/texts.h"

#include <gtk/gtk.h>

namespace morvessa::widget {

class TodayView {
public:
    explicit TodayView(const Texts& texts);
    TodayView(const TodayView&) = delete;
    TodayView& operator=(const TodayView&) = delete;

    GtkWidget* widget() const { return root_; }

    void show(const TodayEntry& entry);
    // Redraws the live "updated" line; does nothing without data.
    void update_elapsed(double now);

private:
    const Texts& texts_;
    GtkWidget* root_;
    GtkWidget* content_ = nullptr;
    GtkWidget* elapsed_ = nullptr;
    double updated_at_ = 0;
};

// Applies the widget's look to the screen (once per process).
void install_style();

} // namespace morvessa::widget
