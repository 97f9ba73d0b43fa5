#pragma once

// Where the program keeps its files on this platform. Every folder that lives under the
// user's home is empty when HOME is not set, so callers take their "nothing" branch.

#include <filesystem>
#include <optional>

namespace morvessa::platform {

using Path = std::filesystem::path;

std::optional<Path> home_dir();
// $XDG_DATA_HOME or ~/.local/share.
std::optional<Path> user_data_root();
// Morvessa/: network.json, client-net, autostart-disabled.
std::optional<Path> support_dir();
// com.morvessa.app/: the notification worker's marks.
std::optional<Path> app_data_dir();
// K4PZ7V2M9X.com.morvessa.app/: the folder shared with the Today widget.
std::optional<Path> container_dir();
// A private (0700) folder for downloaded attachments: $XDG_RUNTIME_DIR, else under
// $XDG_CACHE_HOME (~/.cache). Created on demand.
std::optional<Path> private_temp_dir();
// The web view's storage (local storage holding the access key, the page's databases with
// drafts and cached mail) and its caches: private (0700) folders morvessa/ under the data
// and the cache folder. Created on demand.
std::optional<Path> web_data_dir();
std::optional<Path> web_cache_dir();
// $XDG_CONFIG_HOME or ~/.config.
std::optional<Path> config_dir();

// The installation folder: the folder holding the running executable.
Path install_dir();
Path resources_dir();
Path plugins_dir();
Path executable_path();

} // namespace morvessa::platform
