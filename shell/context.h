#pragma once

// The application context: the managed state commands and callbacks reach through the
// application handle. Each subsystem adds the state it owns.

#include "platform/app.h"

namespace morvessa::shell {

struct Context {
    explicit Context(platform::App& app) : app(app) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    platform::App& app;
};

} // namespace morvessa::shell
