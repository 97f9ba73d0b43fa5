#include "shell/setup.h"

#include "shell/background_poll.h"
#include "shell/context.h"
#include "shell/launch_options.h"

namespace morvessa::shell {

Result<void> setup(Context& context) {
    platform::App& app = context.app;

    if (auto window = app.create_main_window(!starts_in_background(app.arguments())); !window)
        return window;

    if (auto poll = start_background_poll(app); !poll)
        return poll;
    return {};
}

} // namespace morvessa::shell
