#pragma once

// File steps the launch-at-login back ends share.

#include "platform/result.h"

#include <filesystem>

namespace morvessa::platform {

// True for anything at `path`, a dangling link included.
bool exists_at_all(const std::filesystem::path& path);

// Turning launch at login off: the marker that start-up respects is written first, then the
// registration file is removed.
Result<void> remember_turned_off(const std::filesystem::path& marker,
                                 const std::filesystem::path& registration);

} // namespace morvessa::platform
