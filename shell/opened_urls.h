#pragma once

// Enrollment links and files handed to the running program by the desktop: each is read,
// accepted and remembered, and the result is told by a system notification.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::shell {

struct Context;

// Runs on the main thread; only the notification waits, on a blocking task.
void handle_opened(Context& context, const std::vector<std::string>& urls);

// The local path a "file" URL names: nothing when it names another machine, has no path,
// or decodes to a path the system cannot take (a NUL byte).
std::optional<std::filesystem::path> file_url_path(std::string_view url);

} // namespace morvessa::shell
