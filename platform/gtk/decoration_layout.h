#pragma once

// The desktop's choice of window buttons: GTK's `gtk-decoration-layout` setting, such as
// "close,minimize,maximize:" (buttons on the left) or "menu:minimize,maximize,close".

#include <string>
#include <string_view>
#include <vector>

namespace morvessa::platform::gtk {

struct DecorationLayout {
    // The buttons this window has ("close", "minimize", "maximize"), in the desktop's order.
    std::vector<std::string> buttons;
    // Whether they sit at the window's trailing edge rather than its leading one.
    bool at_end = false;
};

// Reads the setting; entries this window has no button for (menu, icon, appmenu, spacers)
// are skipped. The side is the one that holds the close button, else the first side with
// any button.
DecorationLayout parse_decoration_layout(std::string_view setting);

} // namespace morvessa::platform::gtk
