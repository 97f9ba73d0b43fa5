/*
 * Looks for a path without following links and records on disk that launch at login is off.
 */
#include "platform/launch_agent_files.h"

#include "platform/atomic_file.h"
#include "platform/launch_agent.h"

namespace morvessa::platform {

namespace fs = std::filesystem;

bool exists_at_all(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

Result<void> remember_turned_off(const fs::path& marker, const fs::path& registration) {
    if (auto written = write_file_atomic(marker, marker_text, 0644); !written)
        return written;
    std::error_code ec;
    // remove returns false without an error when the file has just vanished, and that counts as
    // done.
    if (exists_at_all(registration) && !fs::remove(registration, ec) && ec)
        return fail(ec.message());
    return {};
}

} // namespace morvessa::platform
