/*
 * Turns a server answer into a sorted list of notices with unique keys. `notices` picks a reader
 * by kind; the reader checks the answer's shape, skips entries that need no notice and builds a
 * key from the item id and its moment. Lookups go through `field`, which yields a null value for
 * an absent key, so the readers need no presence checks.
 */
#include "notifications/agenda_notices.h"

#include "notifications/rfc3339.h"

#include <algorithm>
#include <set>

namespace morvessa::notifications {

using nlohmann::json;

namespace {

// Fifteen minutes before a meeting starts.
constexpr std::int64_t kMeetingLead = 900;

const json& field(const json& object, const char* key) {
    // Static, so that the returned reference stays valid after the call.
    static const json none;
    if (!object.is_object())
        return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

bool is_true(const json& value) {
    return value.is_boolean() && value.get<bool>();
}

// The moment is part of the key, so an item moved to another time counts as a new notice:
// "task:7:1000" becomes "task:7:2000".
std::string notice_key(const std::string& kind, const std::string& id, std::int64_t moment) {
    return kind + ":" + id + ":" + std::to_string(moment);
}

std::optional<std::vector<Notice>> meeting_notices(const json& answer, std::int64_t now) {
    if (!is_true(field(answer, "ok")) || !field(answer, "events").is_array())
        return std::nullopt;
    std::vector<Notice> list;
    for (const auto& event : field(answer, "events")) {
        // All-day events carry a calendar date rather than a moment; they never get a
        // notice, so their start is not read.
        if (is_true(field(event, "all_day")))
            continue;
        auto start = seconds(field(event, "start"));
        // One timed event with an unreadable start rejects the whole answer, while tasks and
        // reminders only skip such an entry.
        if (!start)
            return std::nullopt;
        if (*start <= now)
            continue;
        // The key holds the start, but the notice is due 900 seconds earlier: start 10000 gives a
        // key ending in 10000 and a moment of 9100. At now = 9500 the meeting is still listed,
        // with a moment already past.
        list.push_back({notice_key("meeting", text(event, "uid"), *start), "Встреча через 15 минут",
                        text(event, "summary"), *start - kMeetingLead});
    }
    return list;
}

std::optional<std::vector<Notice>> task_notices(const json& answer) {
    if (!answer.is_array())
        return std::nullopt;
    std::vector<Notice> list;
    for (const auto& task : answer) {
        const auto& status = field(task, "status");
        if (status.is_string() && status.get_ref<const std::string&>() == "done")
            continue;
        // No clock is consulted here, so tasks long overdue are listed too.
        auto at = seconds(field(task, "due_at"));
        if (!at)
            continue;
        list.push_back({notice_key("task", text(task, "id"), *at), "Задача просрочена",
                        text(task, "title"), *at});
    }
    return list;
}

std::optional<std::vector<Notice>> reminder_notices(const json& answer) {
    if (!answer.is_array())
        return std::nullopt;
    std::vector<Notice> list;
    for (const auto& reminder : answer) {
        // Only a boolean true hides the reminder; a missing flag does not.
        if (is_true(field(reminder, "task_done")))
            continue;
        auto at = seconds(field(reminder, "remind_at"));
        if (!at)
            continue;
        list.push_back({notice_key("reminder", text(reminder, "id"), *at), "Напоминание",
                        text(reminder, "title"), *at});
    }
    return list;
}

} // namespace

std::string text(const json& object, const char* key) {
    const auto& value = field(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::optional<std::vector<Notice>> notices(const std::string& kind, const json& answer,
                                           std::int64_t now) {
    std::optional<std::vector<Notice>> list;
    if (kind == "meeting")
        list = meeting_notices(answer, now);
    else if (kind == "task")
        list = task_notices(answer);
    else if (kind == "reminder")
        list = reminder_notices(answer);
    // An unknown kind also ends here, because no reader filled the list.
    if (!list)
        return std::nullopt;

    std::stable_sort(list->begin(), list->end(),
                     [](const Notice& a, const Notice& b) { return a.at < b.at; });
    std::set<std::string> keys;
    std::vector<Notice> unique;
    // Insertion fails for a key already taken, so the first of equal keys in sorted order stays.
    for (auto& notice : *list)
        if (keys.insert(notice.key).second)
            unique.push_back(std::move(notice));
    return unique;
}

} // namespace morvessa::notifications
