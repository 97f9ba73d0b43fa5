/*
 * Finds out what OpenGL would run on, in two ways of different cost. The device query needs no
 * display and just lists what EGL knows, while the renderer query opens the display, makes a
 * throwaway context current and reads its name. Both report failure apart from an answer, so a
 * caller can tell "no GPU" from "could not find out".
 */
#include "platform/gtk/gl_probe.h"

#include <algorithm>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <string_view>
#include <vector>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace morvessa::platform::gtk {
namespace {

// The EGL display WebKit renders on for this GDK display.
EGLDisplay egl_display_for(GdkDisplay* display) {
    EGLenum platform = 0;
    void* native = nullptr;
#ifdef GDK_WINDOWING_X11
    // Both backends may be compiled in, so the display's type is tested at run time. If neither
    // matches, platform stays 0 and the default EGL display is used below.
    if (GDK_IS_X11_DISPLAY(display)) {
        platform = EGL_PLATFORM_X11_KHR;
        native = gdk_x11_display_get_xdisplay(display);
    }
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
        platform = EGL_PLATFORM_WAYLAND_KHR;
        native = gdk_wayland_display_get_wl_display(display);
    }
#endif
    // With EGL_NO_DISPLAY this asks for client extensions, which can be read before a display
    // exists.
    if (platform != 0 && epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base"))
        return eglGetPlatformDisplayEXT(platform, native, nullptr);
    return eglGetDisplay(native != nullptr ? reinterpret_cast<EGLNativeDisplayType>(native)
                                           : EGL_DEFAULT_DISPLAY);
}

// Reads the renderer of a context made current without a surface (or on a 1×1 pbuffer where
// the driver needs one).
Result<std::string> renderer_of(EGLDisplay egl) {
    if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE)
        return fail("OpenGL ES is not offered");
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed and still match nothing, hence the separate test for a count of 0.
    if (eglChooseConfig(egl, config_attributes, &config, 1, &configs) == EGL_FALSE || configs == 0)
        return fail("no OpenGL ES 2 configuration");
    const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT)
        return fail("no OpenGL ES 2 context");
    EGLSurface surface = EGL_NO_SURFACE;
    // If the pbuffer cannot be made, surface stays EGL_NO_SURFACE and eglMakeCurrent is left to
    // report the failure.
    if (!epoxy_has_egl_extension(egl, "EGL_KHR_surfaceless_context")) {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(egl, config, size);
    }
    Result<std::string> renderer = fail("the context could not be made current");
    if (eglMakeCurrent(egl, surface, surface, context) == EGL_TRUE) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // The text belongs to the driver, so it is copied into a string while the context still
        // exists.
        renderer = text != nullptr ? Result<std::string>(text) : fail("no GL_RENDERER");
        // The context is released first because EGL puts off destroying one that is still current.
        eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(egl, surface);
    eglDestroyContext(egl, context);
    return renderer;
}

} // namespace

Result<std::string> display_gl_renderer(GdkDisplay* display) {
    EGLDisplay egl = egl_display_for(display);
    if (egl == EGL_NO_DISPLAY)
        return fail("no EGL display");
    EGLint major = 0, minor = 0;
    if (eglInitialize(egl, &major, &minor) == EGL_FALSE)
        return fail("EGL could not be initialised");
    Result<std::string> renderer = renderer_of(egl);
    // WebKit opens the display again when it needs it; the probe keeps nothing alive.
    eglTerminate(egl);
    // Drops EGL's state for this thread, including the API bound in renderer_of.
    eglReleaseThread();
    return renderer;
}

// A failure here means "unknown": choose_acceleration then goes on to ask for the renderer,
// whereas false settles the matter.
Result<bool> gl_has_gpu_device() {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_device_enumeration"))
        return fail("the GL devices cannot be listed");
    EGLint count = 0;
    // With no array to fill, this call returns just the number of devices.
    if (eglQueryDevicesEXT(0, nullptr, &count) == EGL_FALSE)
        return fail("the GL devices could not be listed");
    std::vector<EGLDeviceEXT> devices(static_cast<size_t>(count));
    if (count > 0 && eglQueryDevicesEXT(count, devices.data(), &count) == EGL_FALSE)
        return fail("the GL devices could not be listed");
    // The second call may report fewer devices than the first; the empty handles left over must
    // not be queried.
    devices.resize(static_cast<size_t>(count));
    // A device without an extension string counts as a GPU, since nothing marks it as software. An
    // empty list gives false.
    return std::any_of(devices.begin(), devices.end(), [](EGLDeviceEXT device) {
        const char* extensions = eglQueryDeviceStringEXT(device, EGL_EXTENSIONS);
        return extensions == nullptr ||
               std::string_view(extensions).find("EGL_MESA_device_software") ==
                   std::string_view::npos;
    });
}

} // namespace morvessa::platform::gtk
