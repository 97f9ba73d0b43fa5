/*
 * Turns the desktop's layout string into the buttons to draw and the edge they sit at. The text is
 * split at the colon, each half is filtered down to known names, and one half wins; buttons on the
 * losing half are dropped.
 */
#include "platform/gtk/decoration_layout.h"

#include <algorithm>

namespace morvessa::platform::gtk {
namespace {

std::vector<std::string> known_buttons(std::string_view side) {
    std::vector<std::string> out;
    while (!side.empty()) {
        auto comma = side.find(',');
        auto item = side.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        // A repeated name keeps its first place.
        if ((item == "close" || item == "minimize" || item == "maximize") &&
            std::find(out.begin(), out.end(), item) == out.end())
            out.emplace_back(item);
        if (comma == std::string_view::npos)
            break;
        side.remove_prefix(comma + 1);
    }
    return out;
}

bool has_close(const std::vector<std::string>& buttons) {
    return std::find(buttons.begin(), buttons.end(), "close") != buttons.end();
}

} // namespace

DecorationLayout parse_decoration_layout(std::string_view setting) {
    // Without a colon the whole text is the start side.
    auto colon = setting.find(':');
    auto start = known_buttons(setting.substr(0, colon));
    auto end = colon == std::string_view::npos ? std::vector<std::string>{}
                                               : known_buttons(setting.substr(colon + 1));
    // "minimize:close" gives close at the end, "minimize:maximize" gives minimize at the start.
    // With close on both sides, or no known button at all, the end wins.
    if (has_close(end) || (!has_close(start) && start.empty()))
        return {std::move(end), true};
    return {std::move(start), false};
}

} // namespace morvessa::platform::gtk
