#pragma once

// The single dispatcher for the page's `invoke` calls: exact name lookup, argument
// checks, and exactly one settlement per call.

#include "shell/command.h"

#include <functional>
#include <string>
#include <vector>

namespace morvessa::shell {

class Dispatcher {
public:
    using Settle = std::function<void(Result<nlohmann::json>)>;

    Dispatcher(Context& context, std::vector<Command> table);

    // Called on the main thread. `args` holds the parsed argument object, or the shell's
    // refusal when the page sent something that is not JSON (bytes). `settle` is called
    // once, on the main thread: at once for main commands and refusals, later for async ones.
    void dispatch(const std::string& name, Result<nlohmann::json> args, Settle settle);

    const std::vector<Command>& table() const { return table_; }

private:
    Context& context_;
    std::vector<Command> table_;
};

} // namespace morvessa::shell
