#pragma once

// What OpenGL draws with on this machine.

#include "platform/result.h"

#include <gdk/gdk.h>
#include <string>

namespace morvessa::platform::gtk {

// The GL_RENDERER text of an OpenGL ES context on `display`, or why none could be made.
Result<std::string> display_gl_renderer(GdkDisplay* display);

// Whether OpenGL has a device other than a CPU rasteriser (Mesa's llvmpipe), asked from the
// GL libraries' list of devices without loading a driver or opening the display.
Result<bool> gl_has_gpu_device();

} // namespace morvessa::platform::gtk
