#pragma once

// The widget's texts, Russian when the user's first preferred language is Russian and
// English otherwise.

#include <string>
#include <vector>

namespace morvessa::widget {

struct Texts {
    const char* display_name;
    const char* no_data;
    const char* unread_label;
    const char* tasks_label;
    const char* close;
    bool russian;
};

// `languages` is the user's preference list, first choice first ("ru_RU.UTF-8", "en"...).
const Texts& texts_for(const std::vector<std::string>& languages);

// "HH:MM" of a moment in the local time zone.
std::string local_time(double moment);

// How long ago the data was taken, as of `now`: "Обновлено только что", "Обновлено 5 мин
// назад", "Обновлено 2 ч 5 мин назад", "Обновлено 3 дн. назад" and their English forms.
std::string elapsed_text(const Texts& texts, double moment, double now);
// When `elapsed_text` next reads differently.
double elapsed_text_changes(double moment, double now);

} // namespace morvessa::widget
