#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string_view>

namespace morvessa::platform {

// Replaces `path` with `contents` through a temporary sibling and a rename, so readers see
// either the old file or the new one. Creates missing parent folders.
Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view contents,
                               unsigned mode = 0600);

// Reads a whole file; an error when it is missing or unreadable.
Result<std::string> read_file(const std::filesystem::path& path);

} // namespace morvessa::platform
