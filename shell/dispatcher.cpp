#include "shell/dispatcher.h"

#include "shell/argument_check.h"
#include "shell/context.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace morvessa::shell {
namespace {

// A handler is not supposed to throw; if a library call inside one does, the page still
// gets its single answer instead of the program ending.
Result<nlohmann::json> run_guarded(const Command& command, Context& context,
                                   const nlohmann::json& args) {
    try {
        return command.run(context, args);
    } catch (const std::exception& e) {
        return fail("Команда «" + command.name + "» завершилась с ошибкой: " + e.what());
    }
}

} // namespace

Dispatcher::Dispatcher(Context& context, std::vector<Command> table)
    : context_(context), table_(std::move(table)) {}

void Dispatcher::dispatch(const std::string& name, Result<nlohmann::json> args, Settle settle) {
    auto found = std::find_if(table_.begin(), table_.end(),
                              [&](const Command& c) { return c.name == name; });
    if (found == table_.end()) {
        settle(fail("Неизвестная команда: «" + name + "»"));
        return;
    }
    const Command& command = *found;
    if (!args.ok()) {
        settle(fail("Команда «" + name + "»: " + args.error()));
        return;
    }
    if (auto checked = check_arguments(command, *args); !checked) {
        settle(std::move(checked).take_error());
        return;
    }
    if (command.runs == Runs::Main) {
        settle(run_guarded(command, context_, *args));
        return;
    }
    auto shared_settle = std::make_shared<Settle>(std::move(settle));
    context_.app.spawn_blocking(
        [this, &command, arguments = std::move(args).value(), shared_settle]() mutable {
            auto result =
                std::make_shared<Result<nlohmann::json>>(run_guarded(command, context_, arguments));
            context_.app.run_on_main([shared_settle, result] { (*shared_settle)(*result); });
        });
}

} // namespace morvessa::shell
