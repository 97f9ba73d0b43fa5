#pragma once

// Replacing the installation folder with the one an update package holds.

#include "platform/result.h"

#include <filesystem>
#include <string_view>

namespace morvessa::updates {

// `package` is a gzip tar whose one top folder "morvessa/" is the whole new installation
// folder. It is unpacked into a fresh sibling of `install_dir`, which then takes the place
// of `install_dir` in one rename. On any failure the installation is left as it was.
Result<void> install_package(std::string_view package, const std::filesystem::path& install_dir);

} // namespace morvessa::updates
