/*
 * Pins the widget's wording and time arithmetic: which language is picked, how the age of a
 * snapshot reads and when that line next changes, and how a meeting's start is written. Moments
 * are passed in as numbers, so no test waits on the clock; the local time test alone depends on
 * the TZ variable.
 */
#include "widget/texts.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace morvessa::widget {
namespace {

TEST(WidgetTextsTest, RussianOnlyWhenTheFirstLanguageIsRussian) {
    // Only the front of the list decides: with "en_US" before "ru" the name is English, and so it
    // is for an empty list.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"ru_RU.UTF-8", "ru_RU", "ru", "C"}, "Сводка дня"},
        {{"ru_UA"}, "Сводка дня"},
        {{"ru"}, "Сводка дня"},
        {{"en_US", "ru"}, "Today"},
        {{"C"}, "Today"},
        {{}, "Today"},
    };
    // The message tests for an empty list first, since front() may not be called on one.
    for (const auto& [languages, name] : cases)
        EXPECT_STREQ(texts_for(languages).display_name, name)
            << (languages.empty() ? "none" : languages.front());
    EXPECT_STREQ(texts_for({"ru"}).no_data, "Откройте приложение");
    EXPECT_STREQ(texts_for({"de"}).no_data, "Open the app");
}

TEST(WidgetTextsTest, ElapsedTextAndWhenItNextChanges) {
    const auto& ru = texts_for({"ru"});
    const auto& en = texts_for({"en"});
    const double taken = 1700000000;
    struct Case {
        double elapsed;
        const char* russian;
        const char* english;
        double next_change; // seconds after `taken`
    };
    // A snapshot dated 30 seconds ahead reads as fresh, with the change due 60 seconds after it
    // was taken. Past a day just whole days show: 90000 seconds is a day and an hour, so the next
    // change waits for 2 * 86400.
    const std::vector<Case> cases = {
        {-30, "Обновлено только что", "Updated just now", 60},
        {0, "Обновлено только что", "Updated just now", 60},
        {59.5, "Обновлено только что", "Updated just now", 60},
        {60, "Обновлено 1 мин назад", "Updated 1 min ago", 120},
        {3599, "Обновлено 59 мин назад", "Updated 59 min ago", 3600},
        {3600, "Обновлено 1 ч назад", "Updated 1 h ago", 3660},
        {3900, "Обновлено 1 ч 5 мин назад", "Updated 1 h 5 min ago", 3960},
        {90000, "Обновлено 1 дн. назад", "Updated 1 d ago", 2 * 86400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elapsed_text(ru, taken, taken + c.elapsed), c.russian) << c.elapsed;
        EXPECT_EQ(elapsed_text(en, taken, taken + c.elapsed), c.english) << c.elapsed;
        EXPECT_EQ(elapsed_text_changes(taken, taken + c.elapsed), taken + c.next_change)
            << c.elapsed;
    }
}

// The snapshot may carry any number; the card's timer is armed at the next change, so a
// change at or before now would fire it over and over.
TEST(WidgetTextsTest, FarAwayMomentsNeverAskForAChangeAlreadyPast) {
    const auto& ru = texts_for({"ru"});
    const double now = 1790000000;
    // At 1e20 neighbouring doubles are 16384 apart, so adding a minute can be lost in rounding,
    // and the seconds no longer fit a 64-bit integer.
    for (double moment : {-1e300, -1e20, -1e16, 1e300}) {
        EXPECT_GT(elapsed_text_changes(moment, now), now) << moment;
        // A minus sign would mean a negative count reached the text.
        EXPECT_EQ(elapsed_text(ru, moment, now).find('-'), std::string::npos)
            << moment << ": " << elapsed_text(ru, moment, now);
    }
}

TEST(WidgetTextsTest, MeetingTimeIsLocalTwoDigitHourAndMinute) {
    ::setenv("TZ", "Europe/Moscow", 1);
    ::tzset();
    // 2023-11-14 06:05:00 UTC is 09:05 in Moscow.
    EXPECT_EQ(local_time(1699941900), "09:05");
    EXPECT_EQ(local_time(1699941900.9), "09:05");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The same moment reads three hours earlier once the zone changes, so the zone must be looked
    // up anew.
    EXPECT_EQ(local_time(1699941900), "06:05");
}

} // namespace
} // namespace morvessa::widget
