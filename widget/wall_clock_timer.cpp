/*
 * Watches a kernel timer on the realtime clock from GLib's main loop. set arms it, and when its
 * descriptor turns readable on_ready disarms it and runs the callback, which may call set again.
 * If the descriptor could not be created, set does nothing and the callback never runs.
 */
#include "widget/wall_clock_timer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <glib-unix.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace morvessa::widget {

WallClockTimer::WallClockTimer(std::function<void()> fire)
    : fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)), fire_(std::move(fire)) {
    if (fd_ >= 0)
        source_ = g_unix_fd_add(fd_, G_IO_IN, on_ready, this);
}

WallClockTimer::~WallClockTimer() {
    // The source goes first, so the main loop never polls a closed descriptor.
    if (source_ != 0)
        g_source_remove(source_);
    if (fd_ >= 0)
        ::close(fd_);
}

void WallClockTimer::set(double moment) {
    if (fd_ < 0)
        return;
    // The kernel rejects negative times.
    moment = std::max(moment, 0.0);
    itimerspec spec{};
    double whole = std::floor(moment);
    spec.it_value.tv_sec = static_cast<time_t>(whole);
    // For 10.25 this is 10 s and 250000000 ns.
    spec.it_value.tv_nsec = static_cast<long>((moment - whole) * 1e9);
    // An all-zero value would disarm the timer instead of firing at once.
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

gboolean WallClockTimer::on_ready(gint fd, GIOCondition, gpointer self) {
    std::uint64_t expirations;
    // ECANCELED means the clock was set: fire so the owner looks at the new time.
    if (::read(fd, &expirations, sizeof expirations) < 0 && errno == EAGAIN)
        return G_SOURCE_CONTINUE;
    auto* timer = static_cast<WallClockTimer*>(self);
    // Disarming after the callback would wipe out the moment it has just set.
    itimerspec off{};
    ::timerfd_settime(fd, 0, &off, nullptr);
    timer->fire_();
    return G_SOURCE_CONTINUE;
}

} // namespace morvessa::widget
