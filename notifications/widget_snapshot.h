#pragma once

// The Today widget's snapshot built from the server's dashboard answer.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace morvessa::notifications {

// {meeting, meetingAt, tasks, unread, updatedAt}, or none when the answer lacks `events`,
// a non-negative integer `mail`.`unread` or an `urgent` array.
std::optional<nlohmann::json> widget_snapshot(const nlohmann::json& dashboard, std::int64_t now);

} // namespace morvessa::notifications
