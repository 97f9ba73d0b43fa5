#pragma once

// Agenda notification candidates read from the server's calendar, task and reminder answers.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::notifications {

struct Notice {
    std::string key; // "<kind>:<item id>:<moment>"
    std::string title;
    std::string body;
    std::int64_t at; // when to show it, Unix seconds

    bool operator==(const Notice&) const = default;
};

// The string value of `key` in `object`, or "" when it is absent or not a string.
std::string text(const nlohmann::json& object, const char* key);

// The notices of `kind` ("meeting", "task" or "reminder") in `answer`, sorted by moment
// (ties keep the server's order) with repeated keys dropped. None when the answer is
// unusable for that kind.
std::optional<std::vector<Notice>> notices(const std::string& kind, const nlohmann::json& answer,
                                           std::int64_t now);

} // namespace morvessa::notifications
