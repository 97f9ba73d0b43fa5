/*
 * Checks how the choice for hardware acceleration is made and the GL probes that feed it. The
 * first two tests work on fixed strings and results, while the last two question the machine's
 * real GL devices and display and expect software rendering only. The device test must run before
 * the renderer test within one process, because it requires that no driver is mapped yet.
 */
#include "platform/gtk/acceleration.h"
#include "platform/gtk/gl_probe.h"

#include <fstream>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace morvessa::platform::gtk {
namespace {

// The word "Mesa" cannot decide: it occurs in "Mesa X11 swrast", which is software, and in "virgl
// (Mesa)", which counts as a GPU.
TEST(Acceleration, SoftwareRenderersAreToldFromGpus) {
    for (const char* software :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast"})
        EXPECT_TRUE(is_software_renderer(software)) << software;
    for (const char* gpu :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi)",
          "NVIDIA GeForce RTX 3060/PCIe/SSE2", "virgl (Mesa)"})
        EXPECT_FALSE(is_software_renderer(gpu)) << gpu;
}

TEST(Acceleration, ChoosesFromTheOverrideOrElseTheDevicesOrElseTheRenderer) {
    struct Case {
        const char* override_value;
        Result<bool> gpu;
        Result<std::string> renderer;
        bool hardware;
        // The probes below overwrite one variable, so it holds the last one that ran.
        int asked; // 0: nothing, 1: the devices, 2: the devices and then the renderer
        const char* reason_part;
    };
    // The rows fix the order of the questions. No GPU stops after the devices (1), but a failed
    // listing goes on to the renderer (2), whose AMD name then turns hardware on. "OFF" works like
    // "off", an empty override like an unset one, and "yes" is ignored but named in the reason.
    const Case cases[] = {
        {nullptr, true, std::string("llvmpipe (LLVM 15.0.6)"), false, 2, "renders in software"},
        {nullptr, true, std::string("AMD Radeon RX 6600 (radeonsi)"), true, 2,
         "runs on AMD Radeon"},
        {nullptr, true, fail("EGL could not be initialised"), false, 2, "no OpenGL"},
        {nullptr, false, std::string("AMD Radeon RX 6600"), false, 1,
         "no GPU, only software rendering; MORVESSA_HARDWARE_ACCELERATION=on turns it on"},
        {nullptr, fail("the GL devices cannot be listed"), std::string("AMD Radeon RX 6600"), true,
         2, "runs on AMD Radeon"},
        {"", true, std::string("AMD Radeon RX 6600"), true, 2, "=off turns it off"},
        {"on", false, std::string("llvmpipe"), true, 0, "=on"},
        {"OFF", true, std::string("AMD Radeon RX 6600"), false, 0, "=off"},
        {"yes", false, std::string("llvmpipe"), false, 1, "=yes ignored, it takes on or off"},
    };
    for (const auto& c : cases) {
        // Stays 0 when the override alone settles the matter.
        int asked = 0;
        Acceleration choice = choose_acceleration(
            c.override_value,
            [&] {
                asked = 1;
                return c.gpu;
            },
            [&] {
                asked = 2;
                return c.renderer;
            });
        SCOPED_TRACE(c.override_value ? c.override_value : "(unset)");
        EXPECT_EQ(choice.hardware, c.hardware);
        EXPECT_EQ(asked, c.asked);
        // Only a part of the reason is compared; on a mismatch the whole text is printed.
        EXPECT_NE(choice.reason.find(c.reason_part), std::string::npos) << choice.reason;
    }
}

// Linux lists the files mapped into the process there, so a loaded library shows up by its path.
// If the list cannot be read, the answer is false.
bool maps_library(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(name) != std::string::npos;
}

// The test machine has no GPU (Xvfb): its only GL device is Mesa's software one, and
// listing the devices loads no driver.
TEST(Acceleration, ListsTheDevicesWithoutLoadingADriver) {
    // A driver mapped earlier would make the checks after the probe meaningless, so the test stops
    // here.
    ASSERT_FALSE(maps_library("_dri.so")) << "another test loaded the driver first";
    Result<bool> gpu = gl_has_gpu_device();
    ASSERT_TRUE(gpu.ok()) << gpu.error();
    EXPECT_FALSE(*gpu);
    EXPECT_FALSE(maps_library("_dri.so"));
    EXPECT_FALSE(maps_library("libLLVM"));
}

// The test display (Xvfb) has no GPU: Mesa draws with llvmpipe.
TEST(Acceleration, ReadsTheRendererOfTheRealDisplay) {
    // Unlike gtk_init, this returns false without a display, which lets the test be skipped.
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
