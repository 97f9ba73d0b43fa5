/*
 * Turns the JSON answer of an update endpoint into one Release, or into an error naming the field
 * at fault. parse_manifest reads the version, notes and date from the top level, then takes the
 * address and signature from the top level or from the first matching platform entry. The helpers
 * treat a null field like a missing one and check formats by hand, without exceptions or regular
 * expressions.
 */
#include "shell/updates/manifest.h"

#include "shell/updates/semver.h"

#include <nlohmann/json.hpp>

namespace morvessa::updates {
namespace {

using nlohmann::json;

std::string not_set(const char* field) {
    return std::string("the `") + field + "` field was not set on the updater response";
}

// The present, non-null value of `key`, if any.
const json* field(const json& object, const char* key) {
    // The returned pointer leads into `object`, so it is valid only while that document lives
    // unchanged.
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Two levels of result: a missing or null field succeeds with an empty optional, while a value of
// another type, such as 5, is an error.
Result<std::optional<std::string>> optional_text(const json& object, const char* key) {
    const json* value = field(object, key);
    if (value == nullptr)
        return std::optional<std::string>();
    if (!value->is_string())
        return fail(std::string("the `") + key + "` field of the updater response is not text");
    return std::optional(value->get<std::string>());
}

// Hand-written rather than std::regex: its matcher recurses once per character and a
// long field from an endpoint would overflow the stack.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number written by `count` digits at `at`, or -1.
int number_at(std::string_view text, size_t at, size_t count) {
    // This bounds check lets callers ask for any position in a short text. Digits never give a
    // negative number, so -1 cannot be mistaken for a value.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!is_digit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool is_rfc3339(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS, then an optional fraction and the offset.
    auto sep = [&](size_t at, std::string_view allowed) {
        return at < text.size() && allowed.find(text[at]) != std::string_view::npos;
    };
    // Read before the length is known: in a text that is too short the missing parts become -1 and
    // fail the range checks below.
    int month = number_at(text, 5, 2), day = number_at(text, 8, 2), hour = number_at(text, 11, 2),
        minute = number_at(text, 14, 2), second = number_at(text, 17, 2);
    // The year only has to be four digits. Second 60 is allowed because RFC 3339 permits leap
    // seconds.
    if (number_at(text, 0, 4) < 0 || !sep(4, "-") || !sep(7, "-") || !sep(10, "Tt ") ||
        !sep(13, ":") || !sep(16, ":") || month < 1 || month > 12 || day < 1 || day > 31 ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
        return false;
    // The seconds at positions 17 and 18 were read, so the text has at least 19 characters and the
    // substr below cannot start past its end.
    size_t at = 19;
    if (sep(at, ".")) {
        size_t digits_start = ++at;
        while (at < text.size() && is_digit(text[at]))
            ++at;
        // A point must be followed by at least one digit: "12:00:00.Z" is refused.
        if (at == digits_start)
            return false;
    }
    std::string_view offset = text.substr(at);
    if (offset == "Z" || offset == "z")
        return true;
    // For "+03:00" the hour starts at 1 and the minute at 4. The size is tested first in the
    // condition below, so an empty offset is never indexed; it is refused, as the offset is
    // required.
    int offset_hour = number_at(offset, 1, 2), offset_minute = number_at(offset, 4, 2);
    return offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') && offset[3] == ':' &&
           offset_hour >= 0 && offset_hour <= 23 && offset_minute >= 0 && offset_minute <= 59;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "http://" or "https://" in any case, a host, then an optional path, query or fragment;
// no white space anywhere.
bool is_http_url(std::string_view url) {
    // Only the URL's side is lowered, so the prefixes passed to `starts` must be in lower case.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (lower(url[i]) != prefix[i])
                return false;
        return true;
    };
    size_t at = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (at == 0 || at == url.size() ||
        std::string_view("/?#").find(url[at]) != std::string_view::npos)
        return false;
    for (size_t i = at; i < url.size(); ++i)
        if (is_space(url[i]))
            return false;
    return true;
}

// The package's address and signature, from the top level or from a platform entry.
Result<void> read_package(const json& object, Release& release) {
    const json* signature = field(object, "signature");
    // The signature is looked at first, so an entry lacking both fields is reported as lacking the
    // signature.
    if (signature == nullptr || !signature->is_string())
        return fail(not_set("signature"));
    const json* url = field(object, "url");
    if (url == nullptr || !url->is_string())
        return fail(not_set("url"));
    // The release is filled before the address is checked, so after an error its contents must not
    // be used; parse_manifest returns the error instead.
    release.signature = signature->get<std::string>();
    release.url = url->get<std::string>();
    if (!is_http_url(release.url))
        return fail("the `url` field of the updater response is not an HTTP or HTTPS address");
    return {};
}

} // namespace

Result<Release> parse_manifest(std::string_view body,
                               const std::vector<std::string>& platform_keys) {
    // With exceptions switched off, malformed input yields a discarded value, which the next test
    // turns into an error.
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded())
        return fail("the updater response is not valid JSON");
    if (!doc.is_object())
        return fail("the updater response is not a JSON object");

    Release release;
    const json* version = field(doc, "version");
    if (version == nullptr || !version->is_string())
        return fail(not_set("version"));
    std::string text = version->get<std::string>();
    // A view into `text`, which keeps the original spelling for the error message. Every leading
    // "v" is removed, so "vv1.2.3" is read as "1.2.3".
    std::string_view bare = text;
    while (!bare.empty() && bare.front() == 'v')
        bare.remove_prefix(1);
    auto parsed = parse_version(bare);
    if (!parsed)
        return fail("the `version` field of the updater response is not a semantic version: " +
                    text);
    // Stores the parsed version written out again, not the text as served.
    release.version = parsed->text();

    auto notes = optional_text(doc, "notes");
    if (!notes)
        return std::move(notes).take_error();
    release.notes = *notes;
    auto date = optional_text(doc, "pub_date");
    if (!date)
        return std::move(date).take_error();
    // The date is optional: `*date` tells whether it is there and `**date` is its text. Only a
    // date that is present must be well formed.
    if (*date && !is_rfc3339(**date))
        return fail("the `pub_date` field of the updater response is not an RFC 3339 date-time");
    release.pub_date = *date;

    const json* platforms = field(doc, "platforms");
    // Without `platforms` the document describes a single package at its top level. Once
    // `platforms` is there, a top-level address is not consulted.
    if (platforms == nullptr) {
        if (auto read = read_package(doc, release); !read)
            return std::move(read).take_error();
        return release;
    }
    if (!platforms->is_object())
        return fail("the `platforms` field of the updater response is not an object");
    // The order of the keys decides. The first one present wins, and if its entry is faulty the
    // whole manifest is refused; a less specific key is not tried instead.
    for (const auto& key : platform_keys) {
        auto entry = platforms->find(key);
        if (entry == platforms->end())
            continue;
        if (!entry->is_object())
            return fail("the platform `" + key + "` of the updater response is not an object");
        if (auto read = read_package(*entry, release); !read)
            return std::move(read).take_error();
        return release;
    }
    // `back` on an empty vector is undefined, hence the test for an empty list.
    return fail("the platform `" + (platform_keys.empty() ? std::string() : platform_keys.back()) +
                "` was not found in the response `platforms` object");
}

} // namespace morvessa::updates
