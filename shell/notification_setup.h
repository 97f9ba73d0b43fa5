#pragma once

#include "platform/app.h"

namespace morvessa::shell {

// The first two set-up steps, on the desktop session's services: connects the notification
// centre and the widget's reload request, keeps the application handle for notification
// clicks (the first one stored stays), and installs the click handler that brings the
// window "main" forward.
void setup_notifications(platform::App& app);

} // namespace morvessa::shell
