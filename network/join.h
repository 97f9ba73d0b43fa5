#pragma once

// Joining the network with an enrollment text: starting the daemon when needed, logging
// in with the first accepted code, and remembering the server.

#include "network/accept.h"
#include "platform/app.h"
#include "platform/result.h"

#include <nlohmann/json.hpp>

namespace morvessa::network::net {

struct Outcome {
    std::string title; // the device name
    std::string host;
    std::vector<std::string> others;
    std::optional<std::string> server_host;
    std::optional<std::string> server_url;
    std::optional<std::string> token;
    std::string next_step; // the explanation's message
};

nlohmann::ordered_json to_json(const Outcome& outcome);

// Runs for as long as the client needs (minutes at worst) and reports its steps through
// "enroll-progress"; call it off the main thread.
Result<Outcome> accept_enrollment(platform::App& app, std::string_view text, std::string_view name);

// What to tell the user after a failed login, from the client's own output.
std::string join_failure_message(std::string_view out, std::string_view err);

} // namespace morvessa::network::net
