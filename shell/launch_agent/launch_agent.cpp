#include "shell/launch_agent/launch_agent.h"

#include "platform/paths.h"
#include "platform/session_services.h"

#include <filesystem>
#include <system_error>

namespace morvessa::launch_agent {
namespace {

// The program as it runs from its build folder (scripts/run, the test suites): an entry for
// it would start a checkout's build at every login, so launch at login waits for an
// installed copy.
class NotInstalled : public platform::LaunchAgent {
public:
    Result<bool> launch_at_login_enabled() override { return false; }
    Result<bool> set_launch_at_login(bool) override {
        return fail("Автозапуск доступен в установленном приложении");
    }
    void repair() override {}
};

bool runs_from_build_folder(const std::filesystem::path& executable) {
    std::error_code ec;
    return std::filesystem::equivalent(executable.parent_path(), MORVESSA_BUILD_FOLDER, ec);
}

} // namespace

std::unique_ptr<platform::LaunchAgent> system_launch_agent() {
    auto executable = platform::executable_path();
    if (runs_from_build_folder(executable))
        return std::make_unique<NotInstalled>();
    return platform::create_launch_agent(executable);
}

void repair_launch_agent() {
    system_launch_agent()->repair();
}

} // namespace morvessa::launch_agent
