#include "shell/updates/updater.h"

#include "platform/http.h"
#include "platform/paths.h"
#include "shell/updates/package_install.h"
#include "shell/updates/update_config.h"

#include <string_view>
#include <utility>

namespace morvessa::updates {
namespace {

bool is_2xx(long status) {
    return status >= 200 && status < 300;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// The length of "%7B%7B<name>%7D%7D" at `at` (hexadecimal digits in either case), or 0.
size_t encoded_length(std::string_view text, size_t at, std::string_view name) {
    auto brace = [&](size_t i, char letter) {
        return i + 3 <= text.size() && text[i] == '%' && text[i + 1] == '7' &&
               (text[i + 2] | 0x20) == letter;
    };
    size_t i = at;
    for (int k = 0; k < 2; ++k, i += 3)
        if (!brace(i, 'b'))
            return 0;
    if (text.substr(i, name.size()) != name)
        return 0;
    i += name.size();
    for (int k = 0; k < 2; ++k, i += 3)
        if (!brace(i, 'd'))
            return 0;
    return i - at;
}

void replace_all_encoded(std::string& text, const std::string& name, const std::string& to) {
    for (size_t at = 0; at < text.size();) {
        if (size_t length = encoded_length(text, at, name)) {
            text.replace(at, length, to);
            at += to.size();
        } else {
            ++at;
        }
    }
}

} // namespace

bool updated_by_package_manager(const UpdaterConfig& config) {
    return config.bundle_type == "deb";
}

UpdaterConfig packaged_updater_config() {
    UpdaterConfig config;
    config.endpoints.assign(std::begin(packaged::endpoints), std::end(packaged::endpoints));
    config.public_key = packaged::public_key;
    config.current_version = packaged::version;
    config.target = packaged::target;
    config.arch = packaged::arch;
    config.bundle_type = packaged::bundle_type;
    config.install_dir = platform::install_dir();
    return config;
}

Updater::Updater(UpdaterConfig config, MinisignKey key, Version current)
    : config_(std::move(config)), key_(key), current_(std::move(current)) {}

Result<Updater> Updater::create(UpdaterConfig config) {
    if (config.endpoints.empty())
        return fail("no update endpoints are configured");
    auto key = parse_public_key(config.public_key);
    if (!key)
        return std::move(key).take_error();
    auto current = parse_version(config.current_version);
    if (!current)
        return fail("the running version is not a semantic version: " + config.current_version);
    return Updater(std::move(config), *key, std::move(*current));
}

std::string Updater::endpoint_url(const std::string& endpoint) const {
    std::string url = endpoint;
    const std::pair<std::string, std::string> values[] = {
        {"current_version", config_.current_version},
        {"target", config_.target},
        {"arch", config_.arch},
        {"bundle_type", config_.bundle_type},
    };
    for (const auto& [name, value] : values) {
        replace_all(url, "{{" + name + "}}", value);
        replace_all_encoded(url, name, value);
    }
    return url;
}

Result<std::optional<Release>> Updater::check() const {
    std::string platform = config_.target + "-" + config_.arch;
    std::vector<std::string> keys = {platform + "-" + config_.bundle_type, platform};
    std::optional<std::string> manifest_error;
    for (const auto& endpoint : config_.endpoints) {
        platform::HttpRequest request;
        request.url = endpoint_url(endpoint);
        request.headers = {"Accept: application/json"};
        request.timeout = config_.check_timeout;
        request.max_body = config_.max_manifest_bytes;
        request.follow_redirects = true;
        auto response = platform::http_request(request);
        if (!response || !is_2xx(response->status))
            continue;
        if (response->status == 204)
            return std::optional<Release>();
        auto release = parse_manifest(response->body, keys);
        if (!release) {
            manifest_error = release.error();
            continue;
        }
        if (compare_versions(*parse_version(release->version), current_) <= 0)
            return std::optional<Release>();
        return std::optional(std::move(*release));
    }
    return fail(manifest_error.value_or("Could not fetch a valid release JSON from the remote"));
}

Result<void> Updater::download_and_install(const Release& release) const {
    platform::HttpRequest request;
    request.url = release.url;
    request.headers = {"Accept: application/octet-stream"};
    request.timeout = config_.download_timeout;
    request.max_body = config_.max_package_bytes;
    request.follow_redirects = true;
    auto response = platform::http_request(request);
    if (!response)
        return std::move(response).take_error();
    if (!is_2xx(response->status))
        return fail("Download request failed with status: " + std::to_string(response->status));
    if (auto verified = verify_signature(key_, response->body, release.signature); !verified)
        return verified;
    return install_package(response->body, config_.install_dir);
}

} // namespace morvessa::updates
