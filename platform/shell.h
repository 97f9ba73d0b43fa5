#pragma once

// The window shell: one application with the window "main" hosting the page, the command
// bridge, events, the page's own URI scheme, and run events. The back end the build chose
// implements run_shell; the program entry sees only this header.

#include "platform/app.h"
#include "platform/result.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvessa::platform {

struct SchemeResponse {
    int status = 200;
    std::string mime;
    std::string body;
};

struct ShellConfig {
    std::string application_id; // also the name that makes a second launch reach us
    std::string title;
    int width = 0, height = 0;
    int min_width = 0, min_height = 0;
    std::string scheme;      // the page's origin is <scheme>://localhost
    std::string page_url;    // the page the window loads
    bool automation = false; // let a WebDriver session drive the one web view
};

using Settle = std::function<void(Result<nlohmann::json>)>;

struct ShellHooks {
    // Runs once on the main thread when the program starts, before any window exists. It
    // creates the window through App::create_main_window; an error ends the start. The
    // handle stays valid until run_shell returns.
    std::function<Result<void>(App&)> setup;
    // A page `invoke`: the name, the argument object (or the refusal for a payload that is
    // not JSON) and the one settlement. Called on the main thread.
    std::function<void(const std::string& name, Result<nlohmann::json> args, Settle settle)> invoke;
    // A request for <scheme>://localhost/<path>.
    std::function<SchemeResponse(const std::string& path)> serve;
    // URLs and files handed to the program (also by a second launch), in the order given.
    std::function<void(const std::vector<std::string>& urls)> opened;
};

// Runs the program until it quits; returns the exit status, or an error when the window
// system cannot be reached. `argv` are the program's own arguments without its name.
Result<int> run_shell(const ShellConfig& config, ShellHooks hooks, std::vector<std::string> argv);

} // namespace morvessa::platform
