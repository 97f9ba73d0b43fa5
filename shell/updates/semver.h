#pragma once

// Semantic versions (semver.org 2.0.0): parsing, the normal text form and precedence.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::updates {

struct Version {
    std::uint64_t major = 0, minor = 0, patch = 0;
    std::vector<std::string> prerelease; // dot-separated identifiers after "-"
    std::vector<std::string> build;      // after "+"; never affects precedence

    std::string text() const;
};

// Strict parsing; nothing before or after the version is allowed.
std::optional<Version> parse_version(std::string_view text);

// Precedence order; versions that differ only in build metadata are equal.
std::strong_ordering compare_versions(const Version& a, const Version& b);

} // namespace morvessa::updates
