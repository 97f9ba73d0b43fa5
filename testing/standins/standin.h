#pragma once

// What the stand-in network client pair shares: the folder it was started from, the
// scenario a test writes there, the log of every call, and the control socket's framing.
//
// Both programs read "standin-scenario.json" beside their executable (the daemon on every
// request, so a test may change it between calls) and append one JSON line per start to
// "standin-calls.log" there.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace standin {

std::filesystem::path own_folder();
nlohmann::json scenario();
void log_call(const std::string& program, int argc, char** argv);

// The value of `--name=value` in `arg`, if `arg` is that flag.
std::optional<std::string> flag_value(const std::string& arg, const std::string& name);

// One request or reply per connection: a JSON text followed by a newline.
bool send_line(int fd, const nlohmann::json& message);
std::optional<nlohmann::json> read_line(int fd);

// Writes all of `data`, without raising SIGPIPE on a closed peer.
bool send_all(int fd, const char* data, size_t size);

} // namespace standin
