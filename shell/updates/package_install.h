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

// Removes what an interrupted install left beside `install_dir`: the folders named like the
// sibling an install unpacks into (".morvessa-update-XXXXXX", also with "-previous"). Each is
// a full copy of the program. Runs at start and before every install.
void remove_stale_update_folders(const std::filesystem::path& install_dir);

} // namespace morvessa::updates
