#pragma once

// Turning an enrollment text (a file's content or a link) into the device to join, and
// remembering the server it names.

#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::network::accept {

// Name given for another device's code that names no device.
inline constexpr std::string_view unnamed_device = "без имени";

struct Accepted {
    std::string hostname;            // the name this computer joins under
    std::string host;                // the first code's login server without "https://"
    std::vector<std::string> others; // devices the other codes in the text are meant for
    std::string authkey;
    std::string login_server;
    std::optional<std::string> client;
    std::optional<std::string> server_host; // the server's name in the network
    std::optional<std::string> server_url;  // the "server:" line of the text
    std::optional<std::string> token;       // the "token:" line of the text
};

// Reads every code in `text`; the refusal text when none is accepted. A blank `name`
// takes the computer's name.
Result<Accepted> accept(std::string_view text, std::string_view name);

// The value of the first line "key: value" (key in exact case, value not blank).
std::optional<std::string> field(std::string_view text, std::string_view key);

// network.json in the program's support folder; nothing without a home folder.
std::optional<std::filesystem::path> settings_file();

// Replaces network.json with the server of `accepted`. Failures are ignored: the network
// membership does not depend on it.
void remember(const Accepted& accepted);

struct Explanation {
    std::string title;
    std::string message;
};
Explanation explain(const Accepted& accepted);

// The remembered server address, or nothing when none is remembered or the file is broken.
std::optional<std::string> saved_server();

} // namespace morvessa::network::accept
