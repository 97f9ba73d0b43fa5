/*
 * Creates the web view's data manager, on disk or in memory; the caller owns the result.
 */
#include "platform/gtk/website_data.h"

#include "platform/paths.h"

namespace morvessa::platform::gtk {

WebKitWebsiteDataManager* private_website_data() {
    auto data = web_data_dir();
    auto cache = web_cache_dir();
    // One missing folder is enough to keep everything off the disk.
    if (!data || !cache)
        return webkit_website_data_manager_new_ephemeral();
    return webkit_website_data_manager_new("base-data-directory", data->c_str(),
                                           "base-cache-directory", cache->c_str(), nullptr);
}

} // namespace morvessa::platform::gtk
