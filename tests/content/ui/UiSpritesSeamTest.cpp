// The interface's pictures drawn in one opaque colour as the software renderer draws them: no
// line of backdrop showing through between two pieces of one picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ui/UiSprites.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelRaster.h"
#include "platform/render/Sprites.h"

using namespace mk;

namespace {

constexpr std::uint32_t kBackdrop = 0xFF1020A0u;

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
int Distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (const int shift : {0, 8, 16}) most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

// Pixels nearer the backdrop than two equal neighbours on either side. A few are a picture's
// own small holes; a seam between two pieces makes a line of them.
std::vector<std::string> Seams(const std::vector<std::uint32_t>& px, int w, int h) {
    std::vector<std::string> found;
    const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; };
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const std::uint32_t p = at(x, y);
            for (const auto& [a, b] : {std::pair{at(x - 1, y), at(x + 1, y)}, std::pair{at(x, y - 1), at(x, y + 1)}}) {
                if (Distance(a, b) > 2 || Distance(a, kBackdrop) < 60) continue;
                if (Distance(a, kBackdrop) - Distance(p, kBackdrop) > 12) {
                    found.push_back(std::to_string(x) + "," + std::to_string(y));
                    break;
                }
            }
        }
    return found;
}

} // namespace

TEST(UiSpritesSeam, PiecesOfAPictureMeetWithoutALine) {
    ui::RegisterUiSprites();
    const std::vector<std::string> names = {"ribbon", "pause", "video", "home", "retry", "skip", "bag", "trophy",
                                            "crown", "medal", "hand", "lock", "note", "flag", "person", "podium",
                                            "chevron", "gear", "sparkle", "star", "check", "cross", "play", "coin"};
    constexpr int kW = 180, kH = 120;
    for (const std::string& name : names) {
        for (const float scale : {1.f, 0.67f}) {
            std::vector<std::uint32_t> pixels(kW * kH, kBackdrop);
            PixelRaster raster({pixels.data(), kW, kH, kW});
            Painter painter(raster, true);
            painter.SetClip({0, 0, kW, kH});
            const float w = (name == "ribbon" ? 170.f : 100.f) * scale, h = 100.f * scale;
            ASSERT_TRUE(Sprites::Draw(name, painter, {4.3f, 6.7f, w, h, {1, 0.8f, 0.25f, 1}, 20 * scale, scale})) << name;
            painter.Flush();
            raster.Finish();
            const std::vector<std::string> seams = Seams(pixels, kW, kH);
            EXPECT_LT(seams.size(), 8u) << name << " at scale " << scale << ": " << seams.size() << " pixels, first at "
                                       << (seams.empty() ? "" : seams.front());
        }
    }
}
