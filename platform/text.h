#pragma once

#include <string_view>

namespace morvessa::platform {

// `text` without ASCII white space (space, tab, line breaks, vertical tab, form feed) at
// either end, as the messages of outside programs are shown.
inline std::string_view trim_ascii_space(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace morvessa::platform
