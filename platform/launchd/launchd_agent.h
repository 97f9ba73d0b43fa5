#pragma once

// Launch at login through launchd: a per-user launch agent whose property list starts the
// application bundle through /usr/bin/open, registered with /bin/launchctl.

#include "platform/launch_agent.h"
#include "platform/process.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::platform::launchd {

struct LaunchdSetup {
    std::filesystem::path executable; // the running program, inside its bundle
    // A copy here is the one the agent starts, wherever the running copy is.
    std::filesystem::path applications_copy = "/Applications/Morvessa.app";
    std::string launchctl = "/bin/launchctl";
};

// The agent's property list for the bundle at `bundle_path`.
std::string launch_agent_plist(std::string_view bundle_path);

class LaunchdAgent : public LaunchAgent {
public:
    explicit LaunchdAgent(LaunchdSetup setup) : setup_(std::move(setup)) {}

    struct Paths {
        std::filesystem::path agent, marker;
    };
    Result<Paths> paths() const;
    // "gui/<uid>" for the owner of the home folder.
    Result<std::string> launch_domain() const;
    Result<ProcessOutput> launchctl(const std::vector<std::string>& args) const;
    Result<bool> loaded() const;
    Result<void> install() const;

    Result<bool> launch_at_login_enabled() override;
    Result<bool> set_launch_at_login(bool enabled) override;
    void repair() override;

private:
    Result<std::string> service_target() const;

    LaunchdSetup setup_;
};

} // namespace morvessa::platform::launchd
