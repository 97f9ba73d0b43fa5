#include "notifications/companions.h"

#include "notifications/utf8.h"
#include "platform/atomic_file.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace morvessa::notifications {
namespace {

struct Host {
    platform::App* app = nullptr;
    std::shared_ptr<platform::WidgetReloader> reloader;
};

// Snapshots waiting for the main loop, oldest first. Draining the queue in order keeps
// the submission order even when a drain runs at once on the main thread.
std::mutex queue_mutex;
Host host;
std::deque<std::string> queue;

// Runs on the main loop. An empty text removes the file.
void write_or_remove(const std::string& data,
                     const std::shared_ptr<platform::WidgetReloader>& reloader) {
    auto dir = companion_directory();
    if (!dir)
        return;
    auto file = *dir / companion_file_name;
    if (data.empty()) {
        // No file to remove is fine: the widget is asked to reload all the same.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    } else if (!platform::write_file_atomic(file, data)) {
        // The previous file stays; the widget has nothing new to read.
        return;
    }
    if (reloader)
        reloader->reload();
}

void drain() {
    for (;;) {
        std::string data;
        std::shared_ptr<platform::WidgetReloader> reloader;
        {
            std::lock_guard lock(queue_mutex);
            if (queue.empty())
                return;
            data = std::move(queue.front());
            queue.pop_front();
            reloader = host.reloader;
        }
        write_or_remove(data, reloader);
    }
}

} // namespace

void install_companion_host(platform::App& app,
                            std::shared_ptr<platform::WidgetReloader> reloader) {
    std::lock_guard lock(queue_mutex);
    host = {&app, std::move(reloader)};
}

std::optional<platform::Path> companion_directory() {
    std::error_code ec;
    auto widget = platform::plugins_dir() / widget_program_name;
    if (!std::filesystem::exists(std::filesystem::symlink_status(widget, ec)))
        return std::nullopt;
    return platform::container_dir();
}

bool companion_available() {
    return companion_directory().has_value();
}

Result<void> update_companion_snapshot(const std::optional<std::string>& snapshot) {
    std::string data = snapshot.value_or("");
    if (data.find('\0') != std::string::npos)
        return fail("Invalid companion snapshot");
    // The widget reads UTF-8 only; a text that is not UTF-8 is not handed over.
    if (!is_valid_utf8(data))
        return {};
    platform::App* app;
    {
        std::lock_guard lock(queue_mutex);
        app = host.app;
        if (app == nullptr)
            return {};
        queue.push_back(std::move(data));
    }
    app->run_on_main(drain);
    return {};
}

} // namespace morvessa::notifications
