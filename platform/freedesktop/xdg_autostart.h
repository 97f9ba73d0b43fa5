#pragma once

// Launch at login on freedesktop desktops: an autostart entry in the user's configuration
// folder that starts the program with `--background`.

#include "platform/launch_agent.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace morvessa::platform::freedesktop {

// The autostart entry for the program at `executable`; fails for a path a desktop entry
// cannot hold.
Result<std::string> autostart_entry(std::string_view executable);

// Whether the desktop will start an entry: session settings may keep the file and mark
// it hidden or disabled instead of removing it.
bool autostart_entry_active(std::string_view entry);

class XdgAutostart : public LaunchAgent {
public:
    explicit XdgAutostart(std::filesystem::path executable) : executable_(std::move(executable)) {}

    struct Paths {
        std::filesystem::path entry, marker;
    };
    Result<Paths> paths() const;
    Result<void> install() const;

    Result<bool> launch_at_login_enabled() override;
    Result<bool> set_launch_at_login(bool enabled) override;
    void repair() override;

private:
    std::filesystem::path executable_;
};

} // namespace morvessa::platform::freedesktop
