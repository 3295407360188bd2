/*
 * Feeds is_software_gl sample GL renderer names and checks which it counts as software drawing.
 */
#include "platform/sdl/render_choice.h"

#include <gtest/gtest.h>

namespace tinsel {
namespace {

TEST(RenderChoice, OnlyGlThatDrawsOnTheCpuCountsAsSoftware) {
    struct Case {
        const char* gl;
        bool software;
    };
    // The Radeon name also contains "LLVM 15.0.6", so matching on LLVM alone would fail here. An
    // empty name counts as not software.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa DRI swrast", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}})
        EXPECT_EQ(is_software_gl(c.gl), c.software) << c.gl;
}

}  // namespace
}  // namespace tinsel
