#include "platform/gtk/lean_web_context.h"

namespace morvessa::platform::gtk {
namespace {

// Above 30 % of the limit WebKit lets go of what it can rebuild; above 50 % it also collects
// garbage at once. The limit only scales those thresholds.
constexpr guint memory_limit_mb = 384;
constexpr double conservative_share = 0.3;
constexpr double strict_share = 0.5;
constexpr double poll_seconds = 10;

} // namespace

WebKitWebContext* new_lean_web_context(WebKitWebsiteDataManager* data) {
    WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pressure, memory_limit_mb);
    webkit_memory_pressure_settings_set_conservative_threshold(pressure, conservative_share);
    webkit_memory_pressure_settings_set_strict_threshold(pressure, strict_share);
    webkit_memory_pressure_settings_set_kill_threshold(pressure, 0);
    webkit_memory_pressure_settings_set_poll_interval(pressure, poll_seconds);
    auto* context =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                        "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

} // namespace morvessa::platform::gtk
