/*
 * Turns the JSON settings handed over by the page into a checked Config and keeps the current one
 * for several threads. parse_config pulls out four string fields, then tests them in order and
 * stops at the first failure, so the error text belongs to the earliest bad field. Worker guards
 * its optional Config with a single mutex; readers get a copy or a yes-or-no answer, never a
 * reference into the slot.
 */
#include "notifications/worker_config.h"

#include <cctype>
#include <curl/curl.h>
#include <memory>

namespace morvessa::notifications {
namespace {

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Empty text passes, so callers that need content test for it themselves.
bool all_of(const std::string& text, bool (*allowed)(char)) {
    for (char c : text)
        if (!allowed(c))
            return false;
    return true;
}

// "name:" at the start, for a scheme whose URLs need no host ("mailto:x"): an absolute URL
// all the same, even though libcurl (which wants "scheme://") cannot take it apart. URLs of
// the schemes that need a host are only well formed with one.
bool is_hostless_url(const std::string& text) {
    auto colon = text.find(':');
    if (colon == 0 || colon == std::string::npos ||
        !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    std::string scheme;
    for (char c : text.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* special : {"http", "https", "ws", "wss", "ftp", "file"})
        if (scheme == special)
            return false;
    return true;
}

struct UrlParts {
    std::string scheme;
    bool has_host = false;
};

std::optional<UrlParts> parse_url(const std::string& text) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    char* part = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        parts.scheme = part;
        curl_free(part);
    }
    part = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        parts.has_host = part[0] != '\0';
        curl_free(part);
    }
    return parts;
}

// The key travels in a header: a line break in it would add headers of its own.
bool fits_in_header(const std::string& text) {
    // Bytes are read as unsigned so that UTF-8 bytes such as 0xD0 are not negative and pass the
    // test, while a tab, 0x09, fails.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// The pointer leads into `object`, so it is valid only while that JSON value lives unchanged;
// parse_config copies the strings into Config before returning.
const std::string* string_field(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return nullptr;
    return it->get_ptr<const std::string*>();
}

} // namespace

Result<Config> parse_config(const nlohmann::json& object) {
    if (!object.is_object())
        return fail(kBadSettings);
    const auto* base = string_field(object, "base");
    const auto* token = string_field(object, "token");
    const auto* scope = string_field(object, "scope");
    const auto* client_id = string_field(object, "clientId");
    if (!base || !token || !scope || !client_id)
        return fail(kBadSettings);

    auto url = parse_url(*base);
    if (!url)
        return fail(is_hostless_url(*base) ? kBadSettings : kBadServerAddress);
    if ((url->scheme != "http" && url->scheme != "https") || !url->has_host)
        return fail(kBadSettings);
    if (token->empty() || !fits_in_header(*token))
        return fail(kBadSettings);
    if (scope->empty() || !all_of(*scope, is_hex))
        return fail(kBadSettings);
    if (client_id->size() != 36 ||
        !all_of(*client_id, [](char c) { return is_hex(c) || c == '-'; }))
        return fail(kBadSettings);
    return Config{*base, *token, *scope, *client_id};
}

void Worker::set(std::optional<Config> config) {
    std::lock_guard lock(mutex_);
    config_ = std::move(config);
}

std::optional<Config> Worker::get() const {
    std::lock_guard lock(mutex_);
    return config_;
}

// Compares in place, under the lock. Another thread may call set as soon as it returns, so the
// answer describes the past.
bool Worker::holds(const Config& config) const {
    std::lock_guard lock(mutex_);
    return config_ && *config_ == config;
}

} // namespace morvessa::notifications
