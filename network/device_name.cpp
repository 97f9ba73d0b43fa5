/*
 * Chooses the name this computer joins under. A name that is not blank passes through device_name
 * untouched; otherwise the first usable platform name is fetched and reduced to lowercase ASCII
 * letters, digits and dashes.
 */
#include "network/device_name.h"

#include "network/text.h"
#include "platform/computer_name.h"

namespace morvessa::network {

std::string computer_name() {
    for (const auto& source : platform::computer_name_sources()) {
        auto text = source();
        // A source with broken UTF-8 is passed over, so the code point loop in
        // normalise_device_name gets whole characters from here.
        if (!is_valid_utf8(text))
            continue;
        if (auto name = trim(text); !name.empty())
            return std::string(name);
    }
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
        // One dash replaces one character, not one byte, and runs are not merged: "Anna's  Mac"
        // becomes "anna-s--mac".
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
