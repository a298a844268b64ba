// A race shown in a real window (a private Xvfb), with SDL's software renderer and with the
// default one: it runs, it shows the picture the offscreen path draws, and a frame makes few
// heap allocations. Times are the benchmark's business (bench/WindowFrameBench.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "WindowRace.h"
#include "platform/render/Screenshot.h"
#include "support/XServer.h"

using namespace mk;

namespace {

struct WindowFrames : ::testing::Test {
    test::PrivateDisplay display;

    void SetUp() override {
        std::string why;
        if (!display.Start(&why)) GTEST_SKIP() << why;
    }
};

// Pixels whose channels differ by more than `tolerance`, per thousand.
int DifferingPerMille(const Picture& a, const Picture& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1000;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const std::uint32_t p = a.pixels[i], q = b.pixels[i];
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
            if (std::abs(d) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<int>(differing * 1000 / a.pixels.size());
}

TEST_F(WindowFrames, ARaceShowsTheOffscreenPictureWithFewAllocationsPerFrame) {
    struct Case {
        bool software;
        FramePath path;
        bool raster;               // the path the window is expected to take
    };
    for (const Case& c : {Case{true, FramePath::ByRenderer, true}, Case{false, FramePath::ByRenderer, false},
                          Case{false, FramePath::Raster, true}}) {
        WindowOptions options;
        options.title = "maneken-window-frames";
        options.softwareRenderer = c.software;
        options.framePath = c.path;
        bench::WindowRace race(1, options);
        ASSERT_TRUE(race.Ok()) << race.error;
        const std::string name = race.window->RendererName();
        EXPECT_EQ(race.window->DrawsByRaster(), c.raster) << name;
        race.Frames(10);  // fonts, text lines and textures made
        std::uint64_t most = 0;
        for (const bench::WindowFrameSample& s : race.Frames(120)) {
            most = std::max(most, s.allocations.calls);
            EXPECT_GT(s.drawMs, 0) << name;
        }
        // A few a frame, where SDL's software renderer drawing triangles made tens of thousands.
        if (bench::AllocationsCounted() && c.raster) {
            EXPECT_LE(most, 64u) << name;
        }

        World& world = race.game.world();
        Picture shown;
        std::string error;
        ASSERT_TRUE(race.window->CaptureFrame(shown, &error)) << error;
        OffscreenRenderer offscreen(shown.width, shown.height);
        ASSERT_TRUE(offscreen.Render(world)) << offscreen.Error();
        const Picture drawn = offscreen.Read();
        // The raster is the offscreen path itself; a renderer's triangles may round soft edges
        // differently, but not the picture.
        if (c.raster) {
            EXPECT_EQ(DifferingPerMille(shown, drawn, 0), 0) << name;
        } else {
            EXPECT_LE(DifferingPerMille(shown, drawn, 24), 20) << name;
        }
    }
}

} // namespace
