/*
 * Finds "companion.json" under the user's data folder, turns it into an entry and works out when
 * the next read is due. current_entry asks container_dir for the folder and hands the text to
 * decode_snapshot; a missing folder, file or usable snapshot still gives a dated entry.
 * shows_meeting and refresh_moment then judge by the entry's own date, not the clock, and nothing
 * is kept between calls.
 */
#include "widget/companion_snapshot.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace morvessa::widget {
namespace {

using nlohmann::json;

constexpr double refresh_interval = 900;

std::optional<std::filesystem::path> env_dir(const char* name) {
    const char* value = std::getenv(name);
    // A relative path would depend on the working directory, so it counts as unset.
    if (value == nullptr || *value == '\0' || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

// A whole number, written as an integer or as a number with no fraction.
std::optional<long long> integer_of(const json& value) {
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number_unsigned()) {
        auto unsigned_value = value.get<unsigned long long>();
        if (unsigned_value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(unsigned_value);
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // 2.5 fails the first test. The limit lies below 2^53, where a double still holds each
        // whole number exactly, and keeps the cast within long long.
        if (std::trunc(number) != number || std::fabs(number) > 9.0e15)
            return std::nullopt;
        return static_cast<long long>(number);
    }
    return std::nullopt;
}

} // namespace

std::optional<CompanionSnapshot> decode_snapshot(std::string_view text) {
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
    // next check refuses it too.
    auto document = json::parse(text.begin(), text.end(), nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    auto updated = document.find("updatedAt");
    auto unread = document.find("unread");
    auto tasks = document.find("tasks");
    if (updated == document.end() || unread == document.end() || tasks == document.end())
        return std::nullopt;
    if (!updated->is_number())
        return std::nullopt;
    auto unread_count = integer_of(*unread);
    auto task_count = integer_of(*tasks);
    if (!unread_count || !task_count)
        return std::nullopt;

    CompanionSnapshot snapshot;
    snapshot.updated_at = updated->get<double>();
    snapshot.unread = *unread_count;
    snapshot.tasks = *task_count;
    // A missing key and an explicit null both mean no meeting; another type refuses the whole
    // snapshot.
    if (auto meeting = document.find("meeting"); meeting != document.end() && !meeting->is_null()) {
        if (!meeting->is_string())
            return std::nullopt;
        snapshot.meeting = meeting->get<std::string>();
    }
    if (auto at = document.find("meetingAt"); at != document.end() && !at->is_null()) {
        if (!at->is_number())
            return std::nullopt;
        snapshot.meeting_at = at->get<double>();
    }
    return snapshot;
}

std::optional<std::filesystem::path> container_dir() {
    auto home = env_dir("HOME");
    if (!home)
        return std::nullopt;
    // The fallback is built even when unused, so home must be checked first.
    auto data = env_dir("XDG_DATA_HOME").value_or(*home / ".local/share");
    return data / "K4PZ7V2M9X.com.morvessa.app";
}

TodayEntry current_entry(double now) {
    TodayEntry entry{now, std::nullopt};
    auto dir = container_dir();
    if (!dir)
        return entry;
    std::ifstream in(*dir / "companion.json", std::ios::binary);
    if (!in)
        return entry;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return entry;
    entry.snapshot = decode_snapshot(text.str());
    return entry;
}

bool shows_meeting(const TodayEntry& entry) {
    return entry.snapshot && entry.snapshot->meeting && entry.snapshot->meeting_at &&
           *entry.snapshot->meeting_at > entry.date;
}

double refresh_moment(const TodayEntry& entry) {
    double refresh = entry.date + refresh_interval;
    // A shown meeting is later than the entry, so it cannot pull the refresh into the past.
    if (shows_meeting(entry))
        refresh = std::min(refresh, *entry.snapshot->meeting_at);
    return refresh;
}

} // namespace morvessa::widget
