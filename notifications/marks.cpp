/*
 * Keeps the announced marks as one JSON file per scope. Parsing is strict, so a single value of
 * the wrong type rejects the whole text, and loading then falls back to empty marks. Saving prunes
 * old entries from the caller's marks before it writes them.
 */
#include "notifications/marks.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

namespace morvessa::notifications {

using nlohmann::json;

std::optional<std::filesystem::path> marks_file(const std::string& scope) {
    auto dir = platform::app_data_dir();
    if (!dir)
        return std::nullopt;
    return *dir / ("notification-marks-" + scope + ".json");
}

std::string serialize_marks(const Marks& marks) {
    // The keys sort "mail_ack" before "seen", the order readers of the file expect.
    json object = json::object();
    object["mail_ack"] = marks.mail_ack;
    // Written even when nothing was seen: parse_marks rejects a text without this object, and the
    // pending mail_ack would be lost with it.
    object["seen"] = json::object();
    for (const auto& [key, moment] : marks.seen)
        object["seen"][key] = moment;
    return object.dump();
}

std::optional<Marks> parse_marks(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which the object test
    // turns away.
    json object = json::parse(text, nullptr, false);
    if (!object.is_object())
        return std::nullopt;
    Marks marks;
    if (auto ack = object.find("mail_ack"); ack != object.end()) {
        if (!ack->is_array())
            return std::nullopt;
        for (const auto& id : *ack) {
            if (!id.is_string())
                return std::nullopt;
            marks.mail_ack.push_back(id.get<std::string>());
        }
    }
    auto seen = object.find("seen");
    if (seen == object.end() || !seen->is_object())
        return std::nullopt;
    for (const auto& [key, moment] : seen->items()) {
        // Tested first, because a value above INT64_MAX also passes is_number_integer and would
        // not survive the conversion.
        if (moment.is_number_unsigned() && moment.get<std::uint64_t>() > INT64_MAX)
            return std::nullopt;
        if (!moment.is_number_integer())
            return std::nullopt;
        marks.seen[key] = moment.get<std::int64_t>();
    }
    return marks;
}

Marks load_marks(const std::optional<std::filesystem::path>& file) {
    if (!file)
        return {};
    auto text = platform::read_file(*file);
    if (!text)
        return {};
    return parse_marks(*text).value_or(Marks{});
}

void save_marks(Marks& marks, const std::optional<std::filesystem::path>& file, std::int64_t now) {
    // Prunes the marks in memory even when there is no file. With now at 32,000,000 the cutoff is
    // 32,000: a mark at 32,000 goes, one at 32,001 stays.
    std::erase_if(marks.seen,
                  [&](const auto& entry) { return entry.second <= now - kSeenLifetime; });
    if (!file)
        return;
    (void)platform::write_file_atomic(*file, serialize_marks(marks));
}

} // namespace morvessa::notifications
