// The program's folders under the XDG base-directory rules, and its installation folder
// read from /proc.

#include "platform/paths.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace morvessa::platform {
namespace {

std::optional<Path> env_path(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    Path path(value);
    // The XDG rules ignore relative values.
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<Path> xdg_dir(const char* variable, const char* fallback) {
    auto home = home_dir();
    if (!home)
        return std::nullopt;
    if (auto explicit_dir = env_path(variable))
        return explicit_dir;
    return *home / fallback;
}

std::optional<Path> cache_root() {
    return xdg_dir("XDG_CACHE_HOME", ".cache");
}

// Creates `dir` with its parents and makes it readable by this user only, also when an
// earlier run left it open to others.
std::optional<Path> private_dir(const std::optional<Path>& dir) {
    if (!dir)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    if (ec || ::chmod(dir->c_str(), 0700) != 0)
        return std::nullopt;
    return dir;
}

} // namespace

std::optional<Path> home_dir() {
    return env_path("HOME");
}

std::optional<Path> user_data_root() {
    return xdg_dir("XDG_DATA_HOME", ".local/share");
}

std::optional<Path> config_dir() {
    return xdg_dir("XDG_CONFIG_HOME", ".config");
}

std::optional<Path> support_dir() {
    auto root = user_data_root();
    if (!root)
        return std::nullopt;
    return *root / "Morvessa";
}

std::optional<Path> app_data_dir() {
    auto root = user_data_root();
    if (!root)
        return std::nullopt;
    return *root / "com.morvessa.app";
}

std::optional<Path> container_dir() {
    auto root = user_data_root();
    if (!root)
        return std::nullopt;
    return *root / "K4PZ7V2M9X.com.morvessa.app";
}

std::optional<Path> private_temp_dir() {
    // Other users must not read what we download.
    if (auto runtime = env_path("XDG_RUNTIME_DIR"))
        return private_dir(*runtime / "morvessa");
    if (auto cache = cache_root())
        return private_dir(*cache / "morvessa" / "tmp");
    return std::nullopt;
}

std::optional<Path> web_data_dir() {
    auto root = user_data_root();
    return root ? private_dir(*root / "morvessa") : std::nullopt;
}

std::optional<Path> web_cache_dir() {
    auto root = cache_root();
    return root ? private_dir(*root / "morvessa") : std::nullopt;
}

namespace {

Path read_executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? Path() : path;
}

// Read once, at start: once an update has replaced the installation folder, the process's
// own link names the removed old copy, while a restart must start the installed one.
const Path& started_executable() {
    static const Path path = read_executable_path();
    return path;
}
[[maybe_unused]] const Path& read_at_start = started_executable();

} // namespace

Path executable_path() {
    return started_executable();
}

Path install_dir() {
    return executable_path().parent_path();
}

Path resources_dir() {
    return install_dir() / "resources";
}

Path plugins_dir() {
    return install_dir() / "plugins";
}

} // namespace morvessa::platform
