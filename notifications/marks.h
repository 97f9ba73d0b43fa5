#pragma once

// What the worker already announced for one installation key, kept across restarts in
// "notification-marks-<scope>.json" in the application data folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::notifications {

struct Marks {
    // Messages handed to the notification centre whose acknowledgement the server has not
    // confirmed yet.
    std::vector<std::string> mail_ack;
    // Agenda notice key -> its moment (Unix seconds), for every notice already handed over.
    std::map<std::string, std::int64_t> seen;

    bool operator==(const Marks&) const = default;
};

// Agenda marks older than this are forgotten on save (370 days).
inline constexpr std::int64_t kSeenLifetime = 31'968'000;

// None when the application data folder cannot be resolved (no home).
std::optional<std::filesystem::path> marks_file(const std::string& scope);

std::string serialize_marks(const Marks& marks);
// None for anything but an object with `seen` (and optionally `mail_ack`) of the right types.
std::optional<Marks> parse_marks(std::string_view text);

// A missing, unreadable or broken file gives empty marks.
Marks load_marks(const std::optional<std::filesystem::path>& file);

// Forgets expired agenda marks, then replaces the file atomically. A failed write is
// ignored: the marks stay in memory and go out with the next save.
void save_marks(Marks& marks, const std::optional<std::filesystem::path>& file, std::int64_t now);

} // namespace morvessa::notifications
