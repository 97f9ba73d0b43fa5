#pragma once

// Whether the web view composites its page on the GPU. Accelerated compositing on a software
// GL renderer repaints the whole frame on the CPU for every animated pixel, which costs far
// more than drawing without it; on a real GPU it is the better path and stays WebKit's
// default. The choice is made once at start and can be forced with
// MORVESSA_HARDWARE_ACCELERATION=on|off for a driver that misbehaves.

#include "platform/result.h"

#include <functional>
#include <gdk/gdk.h>
#include <string>
#include <string_view>

namespace morvessa::platform::gtk {

inline constexpr const char* acceleration_variable = "MORVESSA_HARDWARE_ACCELERATION";

struct Acceleration {
    bool hardware = true;
    std::string reason; // one line for the log: which path and why
};

// True for Mesa's and other CPU rasterisers (llvmpipe, softpipe, swrast).
bool is_software_renderer(std::string_view renderer);

// The GL_RENDERER text of an OpenGL ES context on `display`, or why none could be made.
Result<std::string> display_gl_renderer(GdkDisplay* display);

// Decides from the override variable's value (null when unset) and, without a valid
// override, from the renderer, which is only asked for then.
Acceleration choose_acceleration(const char* override_value,
                                 const std::function<Result<std::string>()>& gl_renderer);

// The choice for this start on the default display, written once to the log.
Acceleration acceleration_for_start();

} // namespace morvessa::platform::gtk
