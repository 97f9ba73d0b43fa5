#pragma once

// Desktops that guard focus (Wayland compositors, some X11 window managers) raise a window
// only with a token from the user's action. The notification server hands one over when the
// user clicks a notice, just before the click itself; the window takes it when it presents.

#include <optional>
#include <string>

namespace morvessa::platform {

void remember_activation_token(std::string token);
// The token of the latest click, once: a later present without a new click has none.
std::optional<std::string> take_activation_token();

} // namespace morvessa::platform
