/*
 * Chooses the string table for the user's languages and turns Unix seconds into display text.
 * elapsed_text and elapsed_text_changes are a pair: the second gives the moment when the first's
 * result goes out of date, so the unit boundaries in both must stay the same.
 */
#include "widget/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace morvessa::widget {
namespace {

const Texts russian_texts{
    "Сводка дня", "Откройте приложение", "Непрочитанные письма", "Срочные задачи", "Закрыть", true};
const Texts english_texts{"Today", "Open the app", "Unread mail", "Urgent tasks", "Close", false};

constexpr double minute = 60;
constexpr double hour = 60 * minute;
constexpr double day = 24 * hour;

} // namespace

const Texts& texts_for(const std::vector<std::string>& languages) {
    // Only the first entry counts, by prefix: "ru_RU.UTF-8" gives Russian, {"en", "ru"} gives
    // English, and so does an empty list.
    if (!languages.empty() && languages.front().starts_with("ru"))
        return russian_texts;
    return english_texts;
}

std::string local_time(double moment) {
    std::time_t seconds = static_cast<std::time_t>(std::floor(moment));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

std::string elapsed_text(const Texts& texts, double moment, double now) {
    double elapsed = now - moment;
    // A moment ahead of now gives a negative difference and lands here too.
    if (elapsed < minute)
        return texts.russian ? "Обновлено только что" : "Updated just now";
    // A moment far in the past gives more days than an integer holds.
    auto whole = [](double value) {
        // The cast drops the fraction, so 119 s is 1 min; the cap keeps the value within long
        // long.
        return std::to_string(static_cast<long long>(std::min(value, 1e15)));
    };
    std::string amount;
    if (elapsed < hour) {
        amount = whole(elapsed / minute) + (texts.russian ? " мин" : " min");
    } else if (elapsed < day) {
        amount = whole(elapsed / hour) + (texts.russian ? " ч" : " h");
        // 7500 s is 2 h with 300 s over, giving "2 h 5 min"; 7230 s leaves under a minute and
        // reads "2 h".
        auto minutes = static_cast<long long>(std::fmod(elapsed, hour) / minute);
        if (minutes > 0)
            amount += " " + std::to_string(minutes) + (texts.russian ? " мин" : " min");
    } else {
        amount = whole(elapsed / day) + (texts.russian ? " дн." : " d");
    }
    return texts.russian ? "Обновлено " + amount + " назад" : "Updated " + amount + " ago";
}

double elapsed_text_changes(double moment, double now) {
    double elapsed = now - moment;
    // The text stays "just now" until a full minute after the moment, so earlier wake-ups would
    // change nothing.
    if (elapsed < 0)
        return moment + minute;
    // At 150 s the next change is at moment + 180; from one day on, only whole days show.
    double unit = elapsed < day ? minute : day;
    double next = moment + (std::floor(elapsed / unit) + 1) * unit;
    // Far from now the sum loses the unit's precision; a moment already past would fire the
    // owner's timer without end.
    return next > now ? next : now + unit;
}

} // namespace morvessa::widget
