#pragma once

// Launch at login: the program starts hidden (`--background`) when the user logs in, so
// notifications arrive without opening the window. One interface over the system's own
// mechanism; the user's "off" is remembered by a marker file that start-up respects.

#include "platform/result.h"

namespace morvessa::platform {

inline constexpr const char* agent_label = "com.morvessa.background";
inline constexpr const char* marker_name = "autostart-disabled";
inline constexpr const char* marker_text = "disabled\n";
inline constexpr const char* no_home_message = "Не найдена домашняя папка";

// Every call runs on the main thread.
class LaunchAgent {
public:
    virtual ~LaunchAgent() = default;

    virtual Result<bool> launch_at_login_enabled() = 0;
    // Answers whether launch at login is on afterwards.
    virtual Result<bool> set_launch_at_login(bool enabled) = 0;
    // At every start: installs a missing, outdated or forgotten agent again, unless the user
    // turned launch at login off. Never fails.
    virtual void repair() = 0;
};

} // namespace morvessa::platform
