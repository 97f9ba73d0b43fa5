#pragma once

// The companion snapshot: the small JSON file the Today widget reads from the folder the
// program shares with it, and the request that makes the widget read it again.

#include "platform/app.h"
#include "platform/paths.h"
#include "platform/result.h"
#include "platform/widget_reload.h"

#include <memory>
#include <optional>
#include <string>

namespace morvessa::notifications {

inline constexpr const char* companion_file_name = "companion.json";
inline constexpr const char* widget_program_name = "MorvessaTodayWidget";

// Set-up: where snapshot writes run (the application's main loop) and who asks the widget
// to reload. Before this is called, snapshots are accepted and dropped.
void install_companion_host(platform::App& app, std::shared_ptr<platform::WidgetReloader> reloader);

// The shared folder when the widget is available (its program is installed and the
// folder can be named), otherwise nothing. Checked afresh at every call.
std::optional<platform::Path> companion_directory();
bool companion_available();

// Replaces the snapshot with `snapshot` (none or empty removes it). Returns at once; the
// file operations run later on the main loop, in the order they were submitted. Fails
// only with "Invalid companion snapshot" for a text holding a NUL character.
Result<void> update_companion_snapshot(const std::optional<std::string>& snapshot);

} // namespace morvessa::notifications
