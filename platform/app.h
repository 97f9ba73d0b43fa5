#pragma once

// The application handle every subsystem receives: the few things the window shell
// offers to code above the platform layer. Every call is safe from any thread.

#include "platform/result.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvessa::platform {

class App {
public:
    virtual ~App() = default;

    // Sends an event to the page. Events sent before the page is ready are queued.
    // Returns false when the event cannot be delivered (no window).
    virtual bool emit(const std::string& event, const nlohmann::json& payload) = 0;

    // Creates the one window "main" with the page; called once, by set-up.
    virtual Result<void> create_main_window(bool visible) = 0;
    virtual bool main_window_exists() = 0;
    // Shows and focuses the window "main"; `unminimize` also restores it when iconified.
    virtual void show_main_window(bool unminimize) = 0;

    // Runs `work` on the main thread (at once when already there, in order otherwise).
    virtual void run_on_main(std::function<void()> work) = 0;
    // Runs `work` on the bounded pool of blocking tasks.
    virtual void spawn_blocking(std::function<void()> work) = 0;

    // The program's command-line arguments, without the program name.
    virtual const std::vector<std::string>& arguments() const = 0;
    // Starts the installed program again with the same arguments, then ends this process.
    virtual void restart() = 0;
    virtual void quit() = 0;
};

} // namespace morvessa::platform
