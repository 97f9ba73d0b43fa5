#pragma once

// The application context: the managed state commands and callbacks reach through the
// application handle. Each subsystem adds the state it owns.

#include "network/net.h"
#include "notifications/worker_config.h"
#include "platform/app.h"
#include "shell/updates/update_state.h"

#include <memory>

namespace morvessa::shell {

struct Context {
    explicit Context(platform::App& app) : app(app) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    platform::App& app;

    // The background notification worker's configuration slot, shared with its thread.
    std::shared_ptr<notifications::Worker> worker = std::make_shared<notifications::Worker>();

    // The network daemon started at program start, kept and never stopped.
    network::net::Daemon daemon;

    updates::UpdateState updates;
};

} // namespace morvessa::shell
