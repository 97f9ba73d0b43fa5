#include "shell/launch_agent/launch_agent.h"

#include "platform/paths.h"

#ifdef __APPLE__
#include "platform/tools.h"
#include "shell/launch_agent/launchd_agent.h"
#else
#include "shell/launch_agent/xdg_autostart.h"
#endif

namespace morvessa::launch_agent {

std::unique_ptr<LaunchAgent> system_launch_agent() {
#ifdef __APPLE__
    return std::make_unique<LaunchdAgent>(LaunchdSetup{
        platform::executable_path(), "/Applications/Morvessa.app", platform::tools().launchctl});
#else
    return std::make_unique<XdgAutostart>(platform::executable_path());
#endif
}

void repair_launch_agent() {
    system_launch_agent()->repair();
}

} // namespace morvessa::launch_agent
