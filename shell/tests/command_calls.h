#pragma once

// Calls a command of a table as the dispatcher does: found by name, its arguments checked
// before it runs.

#include "shell/argument_check.h"
#include "shell/command.h"
#include "shell/context.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace morvessa::testing {

inline const shell::Command& command_named(const std::vector<shell::Command>& commands,
                                           const std::string& name) {
    for (const auto& entry : commands)
        if (entry.name == name)
            return entry;
    throw std::runtime_error("no command " + name);
}

inline Result<nlohmann::json> call_command(const std::vector<shell::Command>& commands,
                                           shell::Context& context, const std::string& name,
                                           const nlohmann::json& args = nlohmann::json::object()) {
    const auto& entry = command_named(commands, name);
    if (auto checked = shell::check_arguments(entry, args); !checked)
        return std::move(checked).take_error();
    return entry.run(context, args);
}

} // namespace morvessa::testing
