/*
 * Checks how a dashboard answer becomes the small JSON snapshot for the widget. A helper builds
 * dashboards that are complete by default, so a case spells out only the part it is about. The
 * first test compares whole snapshots as text; the second expects no snapshot when a required part
 * is missing or has the wrong type.
 */
#include "notifications/widget_snapshot.h"

#include <gtest/gtest.h>

namespace morvessa::notifications {
namespace {

using nlohmann::json;

constexpr std::int64_t kNow = 1750000000; // 2025-06-15T15:06:40Z

// The defaults account for "tasks":2, the length of urgent, and "unread":4 in the expected texts.
json dashboard(json events, json unread = 4, json urgent = json::array({1, 2})) {
    return {{"events", std::move(events)},
            {"mail", {{"unread", std::move(unread)}}},
            {"urgent", std::move(urgent)}};
}

TEST(WidgetSnapshot, PicksTheNextTimedMeeting) {
    // Ten characters over the limit, so the expected title is the first 160.
    const std::string long_title(170, 'a');
    // In the long case the 17:00 meeting wins over the one at 18:00, and the first listed wins the
    // tie. Both 16:00 entries are earlier and would win if they were not skipped, one for being
    // all-day, the other for its numeric summary. 1750006800 is kNow plus 6800 seconds, or 17:00.
    // In the next case 159 letters and "ё" make 160 characters but 161 bytes, so a cut at 160
    // bytes would split the "ё".
    const std::vector<std::pair<json, std::string>> cases = {
        {dashboard(json::array()),
         R"({"meeting":null,"meetingAt":null,"tasks":2,"unread":4,"updatedAt":1750000000})"},
        {dashboard(
             {{{"start", "2025-06-15T18:00:00Z"}, {"summary", "Поздно"}},
              {{"start", "2025-06-15T17:00:00Z"}, {"summary", "Первая"}},
              {{"start", "2025-06-15T17:00:00Z"}, {"summary", "Вторая"}},
              {{"start", "2025-06-15T16:00:00Z"}, {"summary", "Весь день"}, {"all_day", true}},
              {{"start", "2025-06-15T16:00:00Z"}, {"summary", 7}},
              {{"start", "2025-06-15T15:00:00Z"}, {"summary", "Прошла"}},
              {{"start", "сегодня"}, {"summary", "Без времени"}}}),
         R"({"meeting":"Первая","meetingAt":1750006800,"tasks":2,"unread":4,"updatedAt":1750000000})"},
        // The title is cut by characters, not bytes.
        {dashboard({{{"start", "2025-06-15T17:00:00Z"}, {"summary", std::string(159, 'x') + "ёж"}}},
                   0, json::array()),
         R"({"meeting":")" + std::string(159, 'x') +
             R"(ё","meetingAt":1750006800,"tasks":0,"unread":0,"updatedAt":1750000000})"},
        {dashboard({{{"start", "2025-06-15T17:00:00Z"}, {"summary", long_title}}}),
         R"({"meeting":")" + std::string(160, 'a') +
             R"(","meetingAt":1750006800,"tasks":2,"unread":4,"updatedAt":1750000000})"},
    };
    for (const auto& [answer, expected] : cases) {
        auto snapshot = widget_snapshot(answer, kNow);
        ASSERT_TRUE(snapshot) << answer.dump();
        // dump() writes the keys in sorted order, so the text does not depend on the order in
        // which they were set.
        EXPECT_EQ(snapshot->dump(), expected);
    }
}

TEST(WidgetSnapshot, IncompleteDashboardsGiveNone) {
    // Starts from a complete dashboard and removes one part, so nothing else can cause the
    // refusal.
    json no_mail = dashboard(json::array());
    no_mail.erase("mail");
    json no_events = dashboard(json::array());
    no_events.erase("events");
    // An empty events array is fine, as the first test shows; an object in its place is not. The
    // unread count must be a whole number of zero or more, so -1, 2.5, "4" and null all fail.
    for (const json& answer :
         {no_mail, no_events, dashboard(json::object()), dashboard(json::array(), -1),
          dashboard(json::array(), 2.5), dashboard(json::array(), "4"),
          dashboard(json::array(), nullptr), dashboard(json::array(), 4, 3),
          dashboard(json::array(), 4, json::object()), json::array()})
        EXPECT_EQ(widget_snapshot(answer, kNow), std::nullopt) << answer.dump();
}

} // namespace
} // namespace morvessa::notifications
