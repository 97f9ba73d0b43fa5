#pragma once

// The session-bus signal that asks the Today widget to read its snapshot again. The widget
// program spells the same names on its side (it links nothing of this program).

namespace morvessa::platform::freedesktop {

inline constexpr const char* widget_reload_path = "/com/morvessa/app/TodayWidget";
inline constexpr const char* widget_reload_interface = "com.morvessa.app.TodayWidget";
inline constexpr const char* widget_reload_signal = "Reload";

} // namespace morvessa::platform::freedesktop
