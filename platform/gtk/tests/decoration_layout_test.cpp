/*
 * Checks which title-bar buttons, in which order and on which side, parse_decoration_layout reads
 * from a "left:right" setting.
 */
#include "platform/gtk/decoration_layout.h"

#include <gtest/gtest.h>

namespace morvessa::platform::gtk {
namespace {

TEST(DecorationLayoutTest, FollowsTheSideAndOrderOfTheSetting) {
    struct Case {
        const char* setting;
        std::vector<std::string> buttons;
        bool at_end;
    };
    // In "icon, close , maximize:menu" the left side holds close, so at_end is false; spaces are
    // trimmed and icon is dropped, leaving close and maximize. With no buttons at all, at_end is
    // true.
    const Case cases[] = {
        {"close,minimize,maximize:", {"close", "minimize", "maximize"}, false},
        {"menu:minimize,maximize,close", {"minimize", "maximize", "close"}, true},
        {"menu:close", {"close"}, true},
        {"appmenu:close", {"close"}, true},
        // The side with the close button wins; buttons elsewhere are not drawn twice.
        {"minimize:close", {"close"}, true},
        {"icon, close , maximize:menu", {"close", "maximize"}, false},
        {"close,close,spacer:", {"close"}, false},
        {"minimize,maximize", {"minimize", "maximize"}, false},
        {":", {}, true},
        {"", {}, true},
        {"menu:", {}, true},
    };
    for (const auto& c : cases) {
        auto layout = parse_decoration_layout(c.setting);
        EXPECT_EQ(layout.buttons, c.buttons) << c.setting;
        EXPECT_EQ(layout.at_end, c.at_end) << c.setting;
    }
}

} // namespace
} // namespace morvessa::platform::gtk
