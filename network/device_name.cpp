#include "network/device_name.h"

#include "network/text.h"
#include "platform/process.h"
#include "platform/tools.h"

#include <fstream>
#include <limits.h>
#include <unistd.h>

namespace morvessa::network {
namespace {

using namespace std::chrono_literals;

std::string pretty_from_hostnamectl() {
    auto run = platform::run_process({{platform::tools().hostnamectl, "--pretty"}, "", 5s, {}});
    if (!run || run->exit_code != 0 || !is_valid_utf8(run->out))
        return {};
    return std::string(trim(run->out));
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
        return is_valid_utf8(value) ? std::string(trim(value)) : std::string();
    }
    return {};
}

std::string host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    std::string value(name);
    return is_valid_utf8(value) ? std::string(trim(value)) : std::string();
}

} // namespace

std::string computer_name() {
    for (auto source : {pretty_from_hostnamectl, pretty_from_machine_info, host_name})
        if (auto name = source(); !name.empty())
            return name;
    return {};
}

std::string normalise_device_name(std::string_view name) {
    auto trimmed = trim(name);
    std::string out;
    for (size_t at = 0; at < trimmed.size();) {
        char32_t c = next_code_point(trimmed, at);
        // The only characters whose lowercase form is ASCII: the Kelvin sign and the
        // dotted capital I, which lowercases to 'i' and a combining dot.
        if (c == 0x212A)
            c = 'k';
        if (c == 0x130) {
            out += "i-";
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        out.push_back(keep ? static_cast<char>(c) : '-');
    }
    auto first = out.find_first_not_of('-');
    if (first == std::string::npos)
        return std::string(default_device_name);
    return out.substr(first, out.find_last_not_of('-') - first + 1);
}

std::string device_name(std::string_view given) {
    if (!trim(given).empty())
        return std::string(given);
    return normalise_device_name(computer_name());
}

} // namespace morvessa::network
