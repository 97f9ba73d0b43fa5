/*
 * Reduces the server's dashboard answer to the few values the widget shows. One pass over the
 * events finds the next timed meeting, then the unread count and urgent list are checked. Unusable
 * events are merely skipped and leave the meeting null, but a missing or mistyped events, unread
 * or urgent part gives no snapshot at all.
 */
#include "notifications/widget_snapshot.h"

#include "notifications/rfc3339.h"

#include <string>

namespace morvessa::notifications {

using nlohmann::json;

namespace {

constexpr size_t kMeetingTitleLength = 160;

// The first `count` code points of a UTF-8 text (the JSON reader only yields valid UTF-8).
std::string first_code_points(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only bytes that start a code point are counted. For "aёb" and a count of 2, the cut
        // falls at "b", byte 3, after the whole "ё".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count)
            return text.substr(0, i);
    }
    return text;
}

// The result points into the given object and is valid only as long as that is. A key holding null
// still gives a pointer; callers check the type.
const json* member(const json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

std::optional<json> widget_snapshot(const json& dashboard, std::int64_t now) {
    const json* events = member(dashboard, "events");
    if (!events || !events->is_array())
        return std::nullopt;

    const json* next = nullptr;
    std::int64_t next_start = 0;
    for (const auto& event : *events) {
        const json* all_day = member(event, "all_day");
        if (all_day && all_day->is_boolean() && all_day->get<bool>())
            continue;
        const json* start = member(event, "start");
        auto moment = start ? seconds(*start) : std::nullopt;
        const json* summary = member(event, "summary");
        // A meeting that starts exactly now no longer counts as next.
        if (!moment || *moment <= now || !summary || !summary->is_string())
            continue;
        // The strict comparison keeps the first listed of two meetings with the same start.
        if (!next || *moment < next_start) {
            next = summary;
            next_start = *moment;
        }
    }

    const json* mail = member(dashboard, "mail");
    const json* unread = mail ? member(*mail, "unread") : nullptr;
    // Unsigned values pass without the conversion, which could turn a very large one negative.
    if (!unread || !unread->is_number_integer() ||
        (!unread->is_number_unsigned() && unread->get<std::int64_t>() < 0))
        return std::nullopt;
    const json* urgent = member(dashboard, "urgent");
    if (!urgent || !urgent->is_array())
        return std::nullopt;

    json snapshot = json::object();
    snapshot["meeting"] =
        next ? json(first_code_points(next->get<std::string>(), kMeetingTitleLength))
             : json(nullptr);
    snapshot["meetingAt"] = next ? json(next_start) : json(nullptr);
    snapshot["tasks"] = urgent->size();
    snapshot["unread"] = *unread;
    snapshot["updatedAt"] = now;
    return snapshot;
}

} // namespace morvessa::notifications
