#include "platform/gtk/acceleration.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace morvessa::platform::gtk {
namespace {

TEST(Acceleration, SoftwareRenderersAreToldFromGpus) {
    for (const char* software :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast"})
        EXPECT_TRUE(is_software_renderer(software)) << software;
    for (const char* gpu :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi)",
          "NVIDIA GeForce RTX 3060/PCIe/SSE2", "virgl (Mesa)"})
        EXPECT_FALSE(is_software_renderer(gpu)) << gpu;
}

TEST(Acceleration, ChoosesFromTheOverrideOrElseTheRenderer) {
    struct Case {
        const char* override_value;
        Result<std::string> renderer;
        bool hardware;
        bool renderer_asked;
        const char* reason_part;
    };
    const Case cases[] = {
        {nullptr, std::string("llvmpipe (LLVM 15.0.6)"), false, true, "renders in software"},
        {nullptr, std::string("AMD Radeon RX 6600 (radeonsi)"), true, true, "runs on AMD Radeon"},
        {nullptr, fail("EGL could not be initialised"), false, true, "no OpenGL"},
        {"", std::string("AMD Radeon RX 6600"), true, true, "=off turns it off"},
        {"on", std::string("llvmpipe"), true, false, "=on"},
        {"OFF", std::string("AMD Radeon RX 6600"), false, false, "=off"},
        {"yes", std::string("llvmpipe"), false, true, "=yes ignored, it takes on or off"},
    };
    for (const auto& c : cases) {
        bool asked = false;
        Acceleration choice = choose_acceleration(c.override_value, [&] {
            asked = true;
            return c.renderer;
        });
        SCOPED_TRACE(c.override_value ? c.override_value : "(unset)");
        EXPECT_EQ(choice.hardware, c.hardware);
        EXPECT_EQ(asked, c.renderer_asked);
        EXPECT_NE(choice.reason.find(c.reason_part), std::string::npos) << choice.reason;
    }
}

// The test display (Xvfb) has no GPU: Mesa draws with llvmpipe.
TEST(Acceleration, ReadsTheRendererOfTheRealDisplay) {
    if (!gtk_init_check(nullptr, nullptr))
        GTEST_SKIP() << "no display";
    Result<std::string> renderer = display_gl_renderer(gdk_display_get_default());
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    EXPECT_TRUE(is_software_renderer(*renderer)) << *renderer;
    // A second probe works as the first: the first left nothing behind.
    EXPECT_TRUE(display_gl_renderer(gdk_display_get_default()).ok());
}

} // namespace
} // namespace morvessa::platform::gtk
