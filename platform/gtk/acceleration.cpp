#include "platform/gtk/acceleration.h"

#include "platform/gtk/gl_probe.h"
#include "platform/process.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtk/gtk.h>

namespace morvessa::platform::gtk {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void keep_gl_driver_out() {
    // GTK's GL (its visuals and contexts) serves only an accelerated web view. GTK reads this
    // when it opens the display, so it counts where the choice came before that.
    set_own_environment("GDK_GL", "disable");
    // WebKit's DMA-BUF renderer makes a GL context to learn what it could import.
    set_own_environment("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
    // Unless the web process's render node is named, WebKit opens an EGL display to ask the
    // driver for it; without acceleration the web process needs none, so it gets a name
    // that is no device.
    set_own_environment("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/none");
}

} // namespace

bool is_software_renderer(std::string_view renderer) {
    static constexpr std::array<std::string_view, 4> software{"llvmpipe", "softpipe", "swrast",
                                                              "software rasterizer"};
    std::string text = lower(renderer);
    return std::any_of(software.begin(), software.end(),
                       [&](std::string_view name) { return text.find(name) != std::string::npos; });
}

Acceleration choose_acceleration(const char* override_value,
                                 const std::function<Result<bool>()>& gpu_device,
                                 const std::function<Result<std::string>()>& gl_renderer) {
    const std::string variable = acceleration_variable;
    std::string note;
    if (override_value != nullptr && *override_value != '\0') {
        std::string value = lower(override_value);
        if (value == "on")
            return {true, "hardware acceleration on: " + variable + "=on"};
        if (value == "off")
            return {false, "hardware acceleration off: " + variable + "=off"};
        note = "; " + variable + "=" + override_value + " ignored, it takes on or off";
    }
    Result<bool> gpu = gpu_device();
    if (gpu && !*gpu)
        return {false, std::string("hardware acceleration off: OpenGL has no GPU, only ") +
                           "software rendering; " + variable + "=on turns it on" + note};
    Result<std::string> renderer = gl_renderer();
    if (!renderer)
        return {false, "hardware acceleration off: no OpenGL (" + renderer.error() + ")" + note};
    if (is_software_renderer(*renderer))
        return {false, "hardware acceleration off: OpenGL renders in software (" + *renderer +
                           "); " + variable + "=on turns it on" + note};
    return {true, "hardware acceleration on: OpenGL runs on " + *renderer + "; " + variable +
                      "=off turns it off" + note};
}

Acceleration acceleration_for_start() {
    Acceleration choice =
        choose_acceleration(g_getenv(acceleration_variable), gl_has_gpu_device, [] {
            if (!gtk_init_check(nullptr, nullptr))
                return Result<std::string>(fail("the display could not be opened"));
            return display_gl_renderer(gdk_display_get_default());
        });
    g_log("morvessa", G_LOG_LEVEL_MESSAGE, "%s", choice.reason.c_str());
    if (!choice.hardware)
        keep_gl_driver_out();
    return choice;
}

} // namespace morvessa::platform::gtk
