#include "platform/freedesktop/wall_clock_alarm.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <glib-unix.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace morvessa::platform::freedesktop {

WallClockAlarm::WallClockAlarm(GMainContext* context, std::function<void()> ring)
    : fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)), ring_(std::move(ring)) {
    if (fd_ < 0)
        return;
    source_ = g_unix_fd_source_new(fd_, G_IO_IN);
    g_source_set_callback(source_, G_SOURCE_FUNC(on_ready), this, nullptr);
    g_source_attach(source_, context);
}

WallClockAlarm::~WallClockAlarm() {
    if (source_ != nullptr) {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    if (fd_ >= 0)
        ::close(fd_);
}

void WallClockAlarm::set(double moment) {
    if (fd_ < 0)
        return;
    itimerspec spec{};
    // Zero disarms a timerfd, so a moment at or before the epoch becomes its first
    // nanosecond, which is in the past and rings at once.
    double whole = std::floor(std::max(moment, 0.0));
    spec.it_value.tv_sec = static_cast<time_t>(whole);
    spec.it_value.tv_nsec = static_cast<long>((std::max(moment, 0.0) - whole) * 1e9);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void WallClockAlarm::clear() {
    if (fd_ < 0)
        return;
    itimerspec spec{};
    ::timerfd_settime(fd_, 0, &spec, nullptr);
}

gboolean WallClockAlarm::on_ready(gint fd, GIOCondition, gpointer self) {
    std::uint64_t expirations;
    // ECANCELED means the clock was set: ring so the owner re-arms for the new time.
    if (::read(fd, &expirations, sizeof expirations) < 0 && errno == EAGAIN)
        return G_SOURCE_CONTINUE;
    auto* alarm = static_cast<WallClockAlarm*>(self);
    alarm->clear();
    alarm->ring_();
    return G_SOURCE_CONTINUE;
}

} // namespace morvessa::platform::freedesktop
