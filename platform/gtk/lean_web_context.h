#pragma once

#include <webkit2/webkit2.h>

namespace morvessa::platform::gtk {

// A web context sized for one page that stays open all day: small caches (the page never
// navigates away) and a web process that releases caches and collects garbage once it grows,
// instead of letting the heap of hours of polling pile up. It is never ended for its size.
WebKitWebContext* new_lean_web_context(WebKitWebsiteDataManager* data);

} // namespace morvessa::platform::gtk
