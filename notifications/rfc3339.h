#pragma once

// RFC 3339 date-time texts as the server sends them, and the dates the worker asks for.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa::notifications {

// Unix seconds of "YYYY-MM-DDTHH:MM:SS[.frac](Z|±HH:MM)"; fractions are dropped. None for
// anything else, including impossible dates and times.
std::optional<std::int64_t> parse_rfc3339(std::string_view text);

// The same for a JSON value: none unless it is a string in that form.
std::optional<std::int64_t> seconds(const nlohmann::json& value);

// "YYYY-MM-DD" of the UTC day holding `unix_seconds`.
std::string utc_date(std::int64_t unix_seconds);

} // namespace morvessa::notifications
