#pragma once

#include <webkit2/webkit2.h>

namespace morvessa::platform::gtk {

// Where the web view keeps the page's storage: the private data and cache folders of the
// platform layer, or nothing on disk at all when they cannot be made (no home folder).
WebKitWebsiteDataManager* private_website_data();

} // namespace morvessa::platform::gtk
