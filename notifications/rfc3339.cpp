/*
 * Converts between RFC 3339 text and Unix seconds, and gives the UTC date of a moment. Parsing
 * goes once through the text from left to right: a Reader takes each piece and moves on only when
 * it matches, the ranges are checked once the shape is known, and the date library then counts the
 * days. The JSON variant only sorts out non-strings before using the same parser.
 */
#include "notifications/rfc3339.h"

#include <chrono>
#include <date/date.h>

namespace morvessa::notifications {
namespace {

// The shape is checked by hand: date.h's own parser accepts too much (an offset read from
// stray digits, no "Z" with %Ez), so it only does the calendar arithmetic here.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool number(int digits, int& out) {
        // The position never passes the size, so this subtraction cannot wrap below zero.
        if (text_.size() - pos_ < static_cast<size_t>(digits))
            return false;
        // On failure `out` may hold part of the number, but the position has not moved.
        out = 0;
        for (int i = 0; i < digits; ++i) {
            char c = text_[pos_ + i];
            if (c < '0' || c > '9')
                return false;
            out = out * 10 + (c - '0');
        }
        pos_ += digits;
        return true;
    }
    bool one_of(std::string_view choices, char& out) {
        if (pos_ >= text_.size() || choices.find(text_[pos_]) == std::string_view::npos)
            return false;
        out = text_[pos_++];
        return true;
    }
    bool literal(char c) {
        char ignored;
        return one_of(std::string_view(&c, 1), ignored);
    }
    void skip_digits() {
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
    }
    bool at_digit() const {
        return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9';
    }
    bool done() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

std::optional<std::int64_t> parse_rfc3339(std::string_view text) {
    Reader in(text);
    int year, month, day, hour, minute, second;
    char separator;
    if (!in.number(4, year) || !in.literal('-') || !in.number(2, month) || !in.literal('-') ||
        !in.number(2, day) || !in.one_of("Tt ", separator) || !in.number(2, hour) ||
        !in.literal(':') || !in.number(2, minute) || !in.literal(':') || !in.number(2, second))
        return std::nullopt;
    // A failed match consumes nothing, so without a fraction the zone character is still the next
    // one to read.
    if (in.literal('.')) {
        if (!in.at_digit())
            return std::nullopt;
        in.skip_digits();
    }
    int offset = 0;
    char zone;
    if (!in.one_of("Zz+-", zone))
        return std::nullopt;
    if (zone == '+' || zone == '-') {
        int offset_hours, offset_minutes;
        if (!in.number(2, offset_hours) || !in.literal(':') || !in.number(2, offset_minutes) ||
            offset_hours > 23 || offset_minutes > 59)
            return std::nullopt;
        // "18:10:00+03:00" gives 10800, which is subtracted below to reach 15:10:00 UTC.
        offset = (offset_hours * 60 + offset_minutes) * 60 * (zone == '-' ? -1 : 1);
    }
    // A leap second (":60") is allowed by the grammar and lands on the next minute.
    if (!in.done() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // An impossible date such as 30 February can be built here; only ok() rejects it.
    date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                             date::day{static_cast<unsigned>(day)}};
    if (!ymd.ok())
        return std::nullopt;
    std::int64_t days = date::sys_days(ymd).time_since_epoch().count();
    // The 64-bit day count widens the sum. 23:59:60 adds 86400, the next midnight.
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::optional<std::int64_t> seconds(const nlohmann::json& value) {
    if (!value.is_string())
        return std::nullopt;
    // get_ref throws on another type, so the string check has to come first.
    return parse_rfc3339(value.get_ref<const std::string&>());
}

std::string utc_date(std::int64_t unix_seconds) {
    // Rounding down matters before 1970: -1 falls on 1969-12-31, where truncation would give
    // 1970-01-01.
    auto day = date::floor<date::days>(date::sys_seconds{std::chrono::seconds{unix_seconds}});
    return date::format("%F", day);
}

} // namespace morvessa::notifications
