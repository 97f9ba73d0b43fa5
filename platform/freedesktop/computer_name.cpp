// The computer's name on a systemd desktop: the pretty host name (hostnamectl, else
// /etc/machine-info), else the kernel's host name.

#include "platform/computer_name.h"

#include "platform/process.h"
#include "platform/tools.h"

#include <fstream>
#include <limits.h>
#include <string_view>
#include <unistd.h>

namespace morvessa::platform {
namespace {

using namespace std::chrono_literals;

std::string pretty_from_hostnamectl() {
    auto run = run_process({{tools().hostnamectl, "--pretty"}, "", 5s, {}});
    if (!run || run->exit_code != 0)
        return {};
    return run->out;
}

// PRETTY_HOSTNAME= in /etc/machine-info, an environment-style file whose value may be
// quoted.
std::string pretty_from_machine_info() {
    std::ifstream in("/etc/machine-info");
    std::string line;
    constexpr std::string_view key = "PRETTY_HOSTNAME=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            char quote = value.front();
            std::string unquoted;
            for (size_t i = 1; i + 1 < value.size(); ++i) {
                if (quote == '"' && value[i] == '\\' && i + 2 < value.size())
                    ++i;
                unquoted.push_back(value[i]);
            }
            value = unquoted;
        }
        return value;
    }
    return {};
}

std::string host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace

std::vector<ComputerNameSource> computer_name_sources() {
    return {pretty_from_hostnamectl, pretty_from_machine_info, host_name};
}

} // namespace morvessa::platform
