#include "shell/updates/manifest.h"

#include "shell/updates/semver.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace morvessa::updates {
namespace {

using nlohmann::json;

std::string not_set(const char* field) {
    return std::string("the `") + field + "` field was not set on the updater response";
}

// The present, non-null value of `key`, if any.
const json* field(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

Result<std::optional<std::string>> optional_text(const json& object, const char* key) {
    const json* value = field(object, key);
    if (value == nullptr)
        return std::optional<std::string>();
    if (!value->is_string())
        return fail(std::string("the `") + key + "` field of the updater response is not text");
    return std::optional(value->get<std::string>());
}

bool is_rfc3339(const std::string& text) {
    static const std::regex shape(
        R"((\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(\.\d+)?([Zz]|[+-](\d{2}):(\d{2})))");
    std::smatch m;
    if (!std::regex_match(text, m, shape))
        return false;
    auto n = [&](int i) { return std::stoi(m[i].str()); };
    bool offset_ok = !m[9].matched || (n(9) <= 23 && n(10) <= 59);
    return n(2) >= 1 && n(2) <= 12 && n(3) >= 1 && n(3) <= 31 && n(4) <= 23 && n(5) <= 59 &&
           n(6) <= 60 && offset_ok;
}

bool is_http_url(const std::string& url) {
    static const std::regex shape(R"(https?://[^\s/?#]+([/?#]\S*)?)", std::regex::icase);
    return std::regex_match(url, shape);
}

// The package's address and signature, from the top level or from a platform entry.
Result<void> read_package(const json& object, Release& release) {
    const json* signature = field(object, "signature");
    if (signature == nullptr || !signature->is_string())
        return fail(not_set("signature"));
    const json* url = field(object, "url");
    if (url == nullptr || !url->is_string())
        return fail(not_set("url"));
    release.signature = signature->get<std::string>();
    release.url = url->get<std::string>();
    if (!is_http_url(release.url))
        return fail("the `url` field of the updater response is not an HTTP or HTTPS address");
    return {};
}

} // namespace

Result<Release> parse_manifest(std::string_view body,
                               const std::vector<std::string>& platform_keys) {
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
    std::string_view bare = text;
    while (!bare.empty() && bare.front() == 'v')
        bare.remove_prefix(1);
    auto parsed = parse_version(bare);
    if (!parsed)
        return fail("the `version` field of the updater response is not a semantic version: " +
                    text);
    release.version = parsed->text();

    auto notes = optional_text(doc, "notes");
    if (!notes)
        return std::move(notes).take_error();
    release.notes = *notes;
    auto date = optional_text(doc, "pub_date");
    if (!date)
        return std::move(date).take_error();
    if (*date && !is_rfc3339(**date))
        return fail("the `pub_date` field of the updater response is not an RFC 3339 date-time");
    release.pub_date = *date;

    const json* platforms = field(doc, "platforms");
    if (platforms == nullptr) {
        if (auto read = read_package(doc, release); !read)
            return std::move(read).take_error();
        return release;
    }
    if (!platforms->is_object())
        return fail("the `platforms` field of the updater response is not an object");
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
    return fail("the platform `" + (platform_keys.empty() ? std::string() : platform_keys.back()) +
                "` was not found in the response `platforms` object");
}

} // namespace morvessa::updates
