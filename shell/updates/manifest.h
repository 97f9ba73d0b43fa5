#pragma once

// The JSON document an update endpoint serves, read into the one release it offers.

#include "platform/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::updates {

struct Release {
    std::string version; // normal semantic-version form, without a leading "v"
    std::string url;     // the package, a gzip tar of the installation folder
    std::string signature;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
};

// `platform_keys` are the names looked up in `platforms`, most specific first; the error
// for a missing platform names the last one.
Result<Release> parse_manifest(std::string_view body,
                               const std::vector<std::string>& platform_keys);

} // namespace morvessa::updates
