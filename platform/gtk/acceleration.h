#pragma once

// Whether the web view composites its page on the GPU. Accelerated compositing on a software
// GL renderer repaints the whole frame on the CPU for every animated pixel, which costs far
// more than drawing without it; on a real GPU it is the better path and stays WebKit's
// default. The choice is made once at start and can be forced with
// MORVESSA_HARDWARE_ACCELERATION=on|off for a driver that misbehaves.

#include "platform/result.h"

#include <functional>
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

// Decides from the override variable's value (null when unset) and, without a valid
// override, from whether OpenGL has a GPU at all and then from the renderer, each asked only
// when what came before does not decide.
Acceleration choose_acceleration(const char* override_value,
                                 const std::function<Result<bool>()>& gpu_device,
                                 const std::function<Result<std::string>()>& gl_renderer);

// The choice for this start on the default display, written once to the log. Call it
// before GTK opens the display (it opens it only to ask a GPU for its renderer): without
// acceleration nothing in this process draws with OpenGL, yet GTK and WebKit would each load
// the GL driver only to ask about it (Mesa with LLVM, about 30 MiB here), so it then sets the
// variables that keep them from it, for this process and WebKit's helpers only.
Acceleration acceleration_for_start();

} // namespace morvessa::platform::gtk
