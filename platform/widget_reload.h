#pragma once

// Asks the running Today widget to read its snapshot again. Absence of a widget is normal
// and not an error; nothing is reported back.

namespace morvessa::platform {

class WidgetReloader {
public:
    virtual ~WidgetReloader() = default;
    // Returns at once; safe from any thread.
    virtual void reload() = 0;
};

} // namespace morvessa::platform
