#include "shell/command_table.h"

#include "shell/phone_only_commands.h"

namespace morvessa::shell {

std::vector<Command> command_table() {
    std::vector<Command> table;
    for (auto part : {phone_only_commands()})
        for (auto& command : part)
            table.push_back(std::move(command));
    return table;
}

} // namespace morvessa::shell
