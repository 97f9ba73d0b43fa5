#pragma once

// A one-shot timer at a moment of wall-clock time on the default main context. It fires
// at or after that moment even when the machine slept in between, and also when the clock
// is set, so the owner can look at the time again.

#include <functional>
#include <glib.h>

namespace morvessa::widget {

class WallClockTimer {
public:
    explicit WallClockTimer(std::function<void()> fire);
    ~WallClockTimer();
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

    // Unix seconds; a moment in the past fires at once. Replaces the earlier setting.
    void set(double moment);

private:
    static gboolean on_ready(gint fd, GIOCondition, gpointer self);

    int fd_;
    guint source_ = 0;
    std::function<void()> fire_;
};

} // namespace morvessa::widget
