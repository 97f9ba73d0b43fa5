#pragma once

#include "shell/assets/embedded_file.h"

#include <string>
#include <string_view>

namespace morvessa::shell {

struct AssetResponse {
    int status = 200;
    std::string mime;
    std::string body;
};

// Answers a request of the page's origin. Route paths of the single-page application
// (no file extension, outside /assets/) get /index.html so that a reload opens the
// application where it was; a missing file is a 404.
AssetResponse serve_asset(std::span<const EmbeddedFile> files, std::string_view path);

} // namespace morvessa::shell
