/*
 * Turns version text into a Version and back, and ranks two versions. Parsing cuts the text from
 * its end: first the build part, then the pre-release, and what is left must be exactly three
 * numbers. Pre-release identifiers stay text after parsing, and comparison works out again which
 * of them are numbers.
 */
#include "shell/updates/semver.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace morvessa::updates {
namespace {

bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_chars(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-';
    });
}

std::optional<std::uint64_t> numeric(std::string_view s) {
    // A lone "0" is a number, but "01" is refused.
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Digits past the 64-bit range end here, because from_chars reports them as out of range.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Empty parts are kept, so "a..b" gives "a", "" and "b", and the callers' checks refuse the empty
// one. The views point into the caller's text.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : ".") + p;
    return out;
}

} // namespace

std::string Version::text() const {
    std::string out =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!prerelease.empty())
        out += "-" + join(prerelease);
    if (!build.empty())
        out += "+" + join(build);
    return out;
}

std::optional<Version> parse_version(std::string_view text) {
    Version v;
    // The build part goes first because it may itself hold a "-": "1.0.0+a-b" has no pre-release.
    if (size_t plus = text.find('+'); plus != std::string_view::npos) {
        for (auto id : split(text.substr(plus + 1), '.')) {
            if (!identifier_chars(id))
                return std::nullopt;
            v.build.emplace_back(id);
        }
        text = text.substr(0, plus);
    }
    if (size_t dash = text.find('-'); dash != std::string_view::npos) {
        for (auto id : split(text.substr(dash + 1), '.')) {
            // "01" is all digits but not a valid number, so it is refused; "0A" holds a letter and
            // passes.
            if (!identifier_chars(id) || (all_digits(id) && !numeric(id)))
                return std::nullopt;
            v.prerelease.emplace_back(id);
        }
        text = text.substr(0, dash);
    }
    auto core = split(text, '.');
    if (core.size() != 3)
        return std::nullopt;
    auto major = numeric(core[0]), minor = numeric(core[1]), patch = numeric(core[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

std::strong_ordering compare_versions(const Version& a, const Version& b) {
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
        c != 0)
        return c;
    // A release ranks above any of its pre-releases.
    if (a.prerelease.empty() || b.prerelease.empty())
        return a.prerelease.empty() <=> b.prerelease.empty();
    for (size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i) {
        const auto &x = a.prerelease[i], &y = b.prerelease[i];
        bool xn = all_digits(x), yn = all_digits(y);
        std::strong_ordering c = std::strong_ordering::equal;
        // With no leading zeros, the longer number is the larger and equal lengths compare as
        // text: "2" ranks below "11" because its length, 1 against 2, decides first.
        if (xn && yn)
            c = std::pair(x.size(), std::string_view(x)) <=>
                std::pair(y.size(), std::string_view(y));
        else if (xn != yn)
            c = yn <=> xn; // numeric identifiers rank below alphanumeric ones
        else
            c = x <=> y;
        if (c != 0)
            return c;
    }
    // The shared identifiers are all equal, so the longer list ranks higher: "alpha" is below
    // "alpha.1".
    return a.prerelease.size() <=> b.prerelease.size();
}

} // namespace morvessa::updates
