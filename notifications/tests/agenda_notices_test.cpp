/*
 * Checks how `notices` turns a server answer, a kind and a current moment into a list of notices,
 * or into none when the answer is unusable. The clock is a fixed constant and whole lists are
 * compared, so order, key, title, body and moment all count. The first two tests cover meetings
 * and rejected answers, the last one tasks and reminders.
 */
#include "notifications/agenda_notices.h"

#include <gtest/gtest.h>

namespace morvessa::notifications {
namespace {

using nlohmann::json;

constexpr std::int64_t kNow = 1750000000; // 2025-06-15T15:06:40Z

// Left out are the event starting exactly at the current moment, the all-day one and the second
// "later" with the same start. A numeric uid does not drop its event: it leaves the uid part of
// the key empty, and the missing summary becomes an empty body.
TEST(AgendaNotices, MeetingsAheadGetANoticeFifteenMinutesBefore) {
    json answer = {
        {"ok", true},
        {"events",
         {{{"uid", "later"}, {"start", "2025-06-15T17:00:00Z"}, {"summary", "Педсовет"}},
          {{"uid", "soon"}, {"start", "2025-06-15T18:10:00+03:00"}, {"summary", "Звонок"}},
          {{"uid", "begun"}, {"start", "2025-06-15T15:06:40Z"}, {"summary", "Идёт"}},
          {{"uid", "day"}, {"start", "2025-06-16"}, {"all_day", true}, {"summary", "Праздник"}},
          {{"uid", 42}, {"start", "2025-06-15T17:00:00Z"}},
          {{"uid", "later"}, {"start", "2025-06-15T17:00:00Z"}, {"summary", "Повтор"}}}}};
    auto list = notices("meeting", answer, kNow);
    ASSERT_TRUE(list);
    // 18:10 at +03:00 is 15:10:00Z, 200 seconds ahead. Its notice moment, 900 seconds earlier, is
    // already 700 seconds past, yet the notice is still expected because the meeting has not
    // begun.
    const std::int64_t soon = kNow + 3 * 60 + 20; // 15:10:00Z
    const std::int64_t later = 1750006800;        // 17:00:00Z
    // Order follows the moment, not the answer: "soon" is second in the input but first here. The
    // key carries the start of the meeting, while the last field is the time of the notice.
    EXPECT_EQ(*list,
              (std::vector<Notice>{
                  {"meeting:soon:" + std::to_string(soon), "Встреча через 15 минут", "Звонок",
                   soon - 900},
                  {"meeting:later:" + std::to_string(later), "Встреча через 15 минут", "Педсовет",
                   later - 900},
                  {"meeting::" + std::to_string(later), "Встреча через 15 минут", "", later - 900},
              }));
}

TEST(AgendaNotices, AnswersUnusableForTheirKindGiveNoList) {
    // One event with an unreadable or missing start rejects the whole meeting list. The text
    // "true" does not pass for a true `ok`, the reminder case is a JSON string rather than an
    // array, and an unknown kind gives no list even for a valid array.
    const std::vector<std::pair<std::string, json>> cases = {
        {"meeting", {{"ok", false}, {"events", json::array()}}},
        {"meeting", {{"ok", true}}},
        {"meeting", {{"ok", "true"}, {"events", json::array()}}},
        {"meeting", {{"ok", true}, {"events", {{{"uid", "a"}, {"start", "завтра"}}}}}},
        {"meeting", {{"ok", true}, {"events", {{{"uid", "a"}}}}}},
        {"meeting", {{"ok", true}, {"events", {5}}}},
        {"meeting", json::array()},
        {"task", {{"items", json::array()}}},
        {"reminder", "[]"},
        {"birthday", json::array()},
    };
    for (const auto& [kind, answer] : cases)
        EXPECT_EQ(notices(kind, answer, kNow), std::nullopt) << kind << " " << answer.dump();
    // An empty list differs from none: the schedule pass can then withdraw what is pending,
    // whereas none marks the pass incomplete.
    EXPECT_EQ(notices("meeting", {{"ok", true}, {"events", json::array()}}, kNow),
              std::vector<Notice>{});
}

TEST(AgendaNotices, TasksAndRemindersKeepPastMomentsAndSkipWhatIsDone) {
    // Here a bad item costs only itself: a null or unreadable due time and a non-object are
    // skipped. The numeric id and status do not exclude their task, which keeps an empty id and
    // title.
    json tasks = {
        {{"id", "t2"},
         {"status", "inbox"},
         {"due_at", "2025-06-16T09:00:00Z"},
         {"title", "Завтра"}},
        {{"id", "t1"}, {"status", "inbox"}, {"due_at", "2025-06-14T09:00:00Z"}, {"title", "Вчера"}},
        {{"id", "t3"}, {"status", "done"}, {"due_at", "2025-06-14T09:00:00Z"}, {"title", "Готово"}},
        {{"id", "t4"}, {"due_at", nullptr}, {"title", "Без срока"}},
        {{"id", "t5"}, {"due_at", "в пятницу"}, {"title", "Словами"}},
        {{"id", 6}, {"status", 1}, {"due_at", "2025-06-14T09:00:00Z"}},
        "not an object"};
    auto list = notices("task", tasks, kNow);
    ASSERT_TRUE(list);
    // 1749891600 is 2025-06-14T09:00:00Z, over a day past, and is still listed: whether to
    // announce it is decided later, in `sync`.
    EXPECT_EQ(*list, (std::vector<Notice>{
                         {"task:t1:1749891600", "Задача просрочена", "Вчера", 1749891600},
                         {"task::1749891600", "Задача просрочена", "", 1749891600},
                         {"task:t2:1750064400", "Задача просрочена", "Завтра", 1750064400},
                     }));

    // Only a real true in `task_done` drops a reminder; the text "yes" does not, so "r3" stays and
    // sorts first by its earlier moment.
    json reminders = {{{"id", "r1"},
                       {"task_done", true},
                       {"remind_at", "2025-06-16T09:00:00Z"},
                       {"title", "Нет"}},
                      {{"id", "r2"},
                       {"task_done", false},
                       {"remind_at", "2025-06-16T09:00:00Z"},
                       {"title", "Да"}},
                      {{"id", "r3"},
                       {"task_done", "yes"},
                       {"remind_at", "2025-06-14T09:00:00Z"},
                       {"title", "Тоже"}}};
    list = notices("reminder", reminders, kNow);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<Notice>{
                         {"reminder:r3:1749891600", "Напоминание", "Тоже", 1749891600},
                         {"reminder:r2:1750064400", "Напоминание", "Да", 1750064400},
                     }));
}

} // namespace
} // namespace morvessa::notifications
