#include "shell/command_table.h"

#include "shell/attachment_commands.h"
#include "shell/launch_agent_commands.h"
#include "shell/network_commands.h"
#include "shell/notification_commands.h"
#include "shell/phone_only_commands.h"
#include "shell/update_commands.h"
#include "shell/worker_commands.h"

namespace morvessa::shell {

std::vector<Command> command_table() {
    std::vector<Command> table;
    for (auto part :
         {update_commands(), launch_agent_commands(), attachment_commands(), network_commands(),
          notification_commands(), worker_commands(), phone_only_commands()})
        for (auto& command : part)
            table.push_back(std::move(command));
    return table;
}

} // namespace morvessa::shell
