#pragma once

// A one-shot alarm at a moment of wall-clock time on a GLib main context. It rings at or
// after that moment even when the machine slept in between, and also when the clock is
// set, so the owner can look at the time again.

#include <functional>
#include <glib.h>

namespace morvessa::platform::freedesktop {

class WallClockAlarm {
public:
    WallClockAlarm(GMainContext* context, std::function<void()> ring);
    ~WallClockAlarm();
    WallClockAlarm(const WallClockAlarm&) = delete;
    WallClockAlarm& operator=(const WallClockAlarm&) = delete;

    // Unix seconds; a moment in the past rings at once. Replaces the earlier setting.
    void set(double moment);
    void clear();

private:
    static gboolean on_ready(gint fd, GIOCondition, gpointer self);

    int fd_;
    GSource* source_ = nullptr;
    std::function<void()> ring_;
};

} // namespace morvessa::platform::freedesktop
