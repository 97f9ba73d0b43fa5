#include "platform/gtk/acceleration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace morvessa::platform::gtk {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The EGL display WebKit renders on for this GDK display.
EGLDisplay egl_display_for(GdkDisplay* display) {
    EGLenum platform = 0;
    void* native = nullptr;
#ifdef GDK_WINDOWING_X11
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
    if (eglChooseConfig(egl, config_attributes, &config, 1, &configs) == EGL_FALSE || configs == 0)
        return fail("no OpenGL ES 2 configuration");
    const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT)
        return fail("no OpenGL ES 2 context");
    EGLSurface surface = EGL_NO_SURFACE;
    if (!epoxy_has_egl_extension(egl, "EGL_KHR_surfaceless_context")) {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(egl, config, size);
    }
    Result<std::string> renderer = fail("the context could not be made current");
    if (eglMakeCurrent(egl, surface, surface, context) == EGL_TRUE) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer = text != nullptr ? Result<std::string>(text) : fail("no GL_RENDERER");
        eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(egl, surface);
    eglDestroyContext(egl, context);
    return renderer;
}

} // namespace

bool is_software_renderer(std::string_view renderer) {
    static constexpr std::array<std::string_view, 4> software{"llvmpipe", "softpipe", "swrast",
                                                              "software rasterizer"};
    std::string text = lower(renderer);
    return std::any_of(software.begin(), software.end(),
                       [&](std::string_view name) { return text.find(name) != std::string::npos; });
}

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
    eglReleaseThread();
    return renderer;
}

Acceleration choose_acceleration(const char* override_value,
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
    Acceleration choice = choose_acceleration(g_getenv(acceleration_variable), [] {
        return display_gl_renderer(gdk_display_get_default());
    });
    g_log("morvessa", G_LOG_LEVEL_MESSAGE, "%s", choice.reason.c_str());
    return choice;
}

} // namespace morvessa::platform::gtk
