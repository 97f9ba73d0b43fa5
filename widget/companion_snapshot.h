#pragma once

// The snapshot the program leaves for the widget in "companion.json", and the one entry of
// the widget's timeline made from it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa::widget {

struct CompanionSnapshot {
    double updated_at = 0; // Unix seconds
    long long unread = 0;
    long long tasks = 0;
    std::optional<std::string> meeting;
    std::optional<double> meeting_at; // Unix seconds
};

struct TodayEntry {
    double date = 0; // when the entry was made, Unix seconds
    std::optional<CompanionSnapshot> snapshot;
};

// Any fault (not JSON, a required key missing, a value of another type) gives none.
std::optional<CompanionSnapshot> decode_snapshot(std::string_view text);

// The folder the program shares with the widget; none without a home folder.
std::optional<std::filesystem::path> container_dir();

// An entry dated `now` with the snapshot read from the container, if it is usable.
TodayEntry current_entry(double now);

// The meeting the entry shows: one with a title whose start is still ahead.
bool shows_meeting(const TodayEntry& entry);

// When the widget reads the snapshot again: 15 minutes after the entry, or at the start
// of its meeting when that comes first.
double refresh_moment(const TodayEntry& entry);

} // namespace morvessa::widget
