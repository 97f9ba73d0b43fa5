#include "shell/opened_urls.h"

#include "network/accept.h"
#include "network/text.h"
#include "notifications/system_notifications.h"
#include "platform/atomic_file.h"
#include "shell/context.h"

#include <algorithm>
#include <cctype>

namespace morvessa::shell {
namespace {

// An enrollment file is a few lines; anything bigger is not one and is not read.
constexpr std::uintmax_t largest_enrollment_file = 1 << 20;

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The URL's scheme, lowercased as URL parsers do; empty when the text has none.
std::string scheme_of(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    for (char c : url.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    return lowercase(url.substr(0, colon));
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decodes `text`; a '%' not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The file's text, or nothing when it is missing, not a plain file, too big or not UTF-8.
std::optional<std::string> read_enrollment_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) > largest_enrollment_file || ec)
        return std::nullopt;
    auto text = platform::read_file(path);
    if (!text || !network::is_valid_utf8(*text))
        return std::nullopt;
    return std::move(*text);
}

void notify_later(platform::App& app, std::string title, std::string body) {
    app.spawn_blocking([title = std::move(title), body = std::move(body)] {
        if (notifications::authorize())
            (void)notifications::add("morvessa:enrollment", title, body, 1.0);
    });
}

} // namespace

std::optional<std::filesystem::path> file_url_path(std::string_view url) {
    auto rest = url.substr(url.find(':') + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        auto host = lowercase(rest.substr(0, slash));
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!rest.starts_with('/') || rest.size() < 2)
        return std::nullopt;
    auto path = percent_decode(rest);
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(path);
}

void handle_opened(Context& context, const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        std::string text = url;
        if (scheme_of(url) == "file") {
            auto path = file_url_path(url);
            if (!path)
                continue;
            auto content = read_enrollment_file(*path);
            if (!content)
                continue;
            text = std::move(*content);
        }
        auto accepted = network::accept::accept(text, "");
        if (!accepted) {
            notify_later(context.app, "Подключение не выполнено", accepted.error());
            continue;
        }
        network::accept::remember(*accepted);
        auto explanation = network::accept::explain(*accepted);
        notify_later(context.app, std::move(explanation.title), std::move(explanation.message));
    }
}

} // namespace morvessa::shell
