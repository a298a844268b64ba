// The CPU raster behind the software renderer: exact blending, coverage rules, soft shapes that
// look like the triangle ramps of the other targets, and no write outside the buffer whatever
// the coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/PixelRaster.h"

using namespace mk;

namespace {

// Its alpha is 0xDE while a drawn pixel ends up with alpha 0xFF, so a stray write shows even if
// its colour happens to match.
constexpr std::uint32_t kGuard = 0xDEADBEEFu;

// Pixels with a guard band around them that nothing may touch.
struct Canvas {
    // Overruns of up to 8 pixels on a side land in the guard. It also makes the pitch wider than
    // the picture, so code that steps from row to row by width instead of pitch is caught.
    static constexpr int kMargin = 8;
    // Initialised in this order, so memory below can be sized from pitch; keep it declared last.
    int width, height, pitch;
    std::vector<std::uint32_t> memory;

    Canvas(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pitch(w + 2 * kMargin),
          memory(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h + 2 * kMargin), kGuard) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = fill;
    }
    // Takes x from -8 to width + 7, and y likewise, with no range check. With a width of 4 the
    // pitch is 20 and (0, 0) is word 8 * 20 + 8 = 168.
    std::uint32_t& At(int x, int y) { return memory[static_cast<std::size_t>((y + kMargin) * pitch + x + kMargin)]; }
    // Points into memory at pixel (0, 0) and owns nothing, so the canvas must outlive a raster
    // that draws in it.
    PixelBuffer Buffer() { return {&At(0, 0), width, height, pitch}; }
    bool GuardIntact() const {
        for (int y = 0; y < height + 2 * kMargin; ++y)
            for (int x = 0; x < pitch; ++x) {
                const bool inside = x >= kMargin && x < kMargin + width && y >= kMargin && y < kMargin + height;
                if (!inside && memory[static_cast<std::size_t>(y * pitch + x)] != kGuard) return false;
            }
        return true;
    }
    std::vector<std::uint32_t> Pixels() {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.push_back(At(x, y));
        return out;
    }
};

// Shift 16 is red, 8 green, 0 blue and 24 alpha.
int ChannelOf(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// Source over an opaque destination, rounded: what every blend in the raster must give.
std::uint32_t ReferenceOver(std::uint32_t dst, Rgba8 c) {
    // Adding 127 before the division by 255 rounds to nearest: 255 at alpha 128 over 0 gives
    // (32640 + 127) / 255 = 128. Alpha 0 gives back the old channel and alpha 255 the source.
    const auto mix = [&](int s, int shift) {
        return static_cast<std::uint32_t>((s * c.a + ChannelOf(dst, shift) * (255 - c.a) + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
}

int MaxChannelDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) most = std::max(most, std::abs(ChannelOf(a, shift) - ChannelOf(b, shift)));
    return most;
}

// Hands a raster what a Painter sends, but can hide its soft-shape scan (so shapes arrive as
// the triangles and rows other targets get) or the hint that a fill will cover a band.
class Relay : public PaintTarget {
public:
    Relay(PixelRaster& raster, bool softShapes, bool coverHint) : raster_(raster), soft_(softShapes), hint_(coverHint) {}
    void DrawTriangles(const PaintVertex* v, int vc, const int* i, int ic) override { raster_.DrawTriangles(v, vc, i, ic); }
    void FillOpaqueRects(const PixelRect* r, int n, Rgba8 c) override { raster_.FillOpaqueRects(r, n, c); }
    bool BlendsRects() const override { return true; }
    void BlendRects(const PixelRect* r, int n, Rgba8 c) override { raster_.BlendRects(r, n, c); }
    void SetClip(const PixelRect& clip) override { raster_.SetClip(clip); }
    void Finish() override { raster_.Finish(); }
    // The painter learns from this whether it may send whole soft shapes; with false it has to
    // send triangles and rows.
    bool FillsSoftConvex() const override { return soft_; }
    bool FillSoftConvex(const Vector2* o, int n, float f, const RowColors& c, const Vector2* cov, int covN) override {
        // Hiding the hint means a null outline with a count of 0; the shape itself is passed on
        // unchanged.
        return raster_.FillSoftConvex(o, n, f, c, hint_ ? cov : nullptr, hint_ ? covN : 0);
    }

private:
    PixelRaster& raster_;
    bool soft_, hint_;
};

// Outlined shapes so thin that their fill turns inside out.
void DrawSlivers(Painter& p) {
    const Vector2 needle[3] = {{140.2f, 118.4f}, {152.6f, 48.3f}, {149.1f, 117.8f}};
    p.FillConvexOutlined(needle, 3, Fill::Solid({0.9f, 0.2f, 0.5f, 1}), {0.1f, 0.0f, 0.1f, 1}, 2.f);
    const Vector2 brim[4] = {{60.3f, 58.2f}, {118.7f, 52.1f}, {119.4f, 54.6f}, {61.2f, 61.0f}};
    p.FillConvexOutlined(brim, 4, Fill::Solid({0.4f, 0.2f, 0.6f, 1}), {0.1f, 0.05f, 0.2f, 1}, 1.6f);
    for (int i = 0; i < 6; ++i) {
        // From i = 0 to 5 the blades lean further, grow taller and get outlines from 1.2 to 2.7
        // wide on a base of 3.3, so the room left for the fill runs out in several ways.
        const float x = 8.3f + 25.1f * static_cast<float>(i), lean = 0.37f * static_cast<float>(i);
        const Vector2 blade[3] = {{x, 119.6f}, {x + 2.f + lean, 100.2f - 3.1f * static_cast<float>(i)}, {x + 3.3f, 118.9f}};
        p.FillConvexOutlined(blade, 3, Fill::Solid({0.3f, 0.8f, 0.3f, 1}), {0.05f, 0.2f, 0.05f, 1}, 1.2f + 0.3f * static_cast<float>(i));
        const auto& thin = p.EllipsePath({x + 10.f, 12.f + 3.f * static_cast<float>(i)}, {9.f, 0.6f + 0.25f * static_cast<float>(i)});
        // Copied so that the points cannot change under the fill if the painter keeps the path in
        // storage of its own.
        const std::vector<Vector2> copy = thin;
        p.FillConvexOutlined(copy.data(), static_cast<int>(copy.size()), Fill::Solid({0.9f, 0.8f, 0.2f, 1}), {0.2f, 0.1f, 0, 1}, 1.5f);
    }
}

// A scene of the shapes the game draws most: outlined, rotated, see-through, gradient, tiny.
void DrawScene(Painter& p, bool slivers) {
    p.FillRect({0, 0}, {160, 120}, Fill::Solid({0.75f, 0.9f, 1, 1}));
    p.FillEllipse({40.3f, 38.7f}, {27.2f, 19.6f}, Fill::Solid({0.9f, 0.4f, 0.2f, 1}));
    p.FillEllipse({70.5f, 50.2f}, {30.f, 30.f}, Fill::Solid({1, 1, 0.6f, 0.3f}));
    p.FillRoundedRect({82.4f, 10.6f}, {150.2f, 44.9f}, 9.f, Fill::Vertical({0.2f, 0.6f, 0.2f, 1}, 10.6f, {0.5f, 0.9f, 0.4f, 1}, 44.9f));
    const Vector2 spike[3] = {{20.2f, 110.4f}, {31.7f, 62.3f}, {36.1f, 108.8f}};
    p.FillConvexOutlined(spike, 3, Fill::Solid({0.3f, 0.9f, 0.2f, 1}), {0.1f, 0.1f, 0.1f, 1}, 3.5f);
    if (slivers) DrawSlivers(p);
    const Vector2 rotated[4] = {{100.3f, 60.1f}, {140.8f, 75.7f}, {128.2f, 110.4f}, {88.9f, 96.6f}};
    p.FillConvexOutlined(rotated, 4, Fill::Solid({0.5f, 0.3f, 0.8f, 1}), {0.15f, 0.05f, 0.2f, 1}, 2.5f);
    p.FillCapsule({50.5f, 80.2f}, {80.1f, 104.7f}, 6.3f, Fill::Solid({0.95f, 0.8f, 0.6f, 1}));
    p.FillEllipse({60.5f, 20.5f}, {0.8f, 0.8f}, Fill::Solid({1, 1, 1, 1}));  // smaller than its ramp
    p.FillSoftRoundedRect({10.f, 70.f}, {45.f, 95.f}, 6.f, {0, 0, 0, 0.4f}, 8.f);
    const Vector2 line[3] = {{5.5f, 5.5f}, {60.2f, 30.4f}, {150.3f, 8.8f}};
    p.Stroke(line, 3, 3.f, {0.2f, 0.2f, 0.9f, 0.8f}, false);
    // Hands over what is still batched; without it the caller's Finish could leave shapes out.
    p.Flush();
    p.SetClip({0, 0, 160, 120});
}

std::vector<std::uint32_t> Render(bool softShapes, bool coverHint, bool slivers) {
    // Built from the pixels up: raster, relay and painter each draw through the one before, which
    // must therefore live longer. The flags choose the route the shapes take, so pictures of the
    // same scene from different flags can be compared.
    Canvas canvas(160, 120);
    PixelRaster raster(canvas.Buffer());
    Relay relay(raster, softShapes, coverHint);
    Painter painter(relay, true);
    painter.SetClip({0, 0, 160, 120});
    DrawScene(painter, slivers);
    // Writes out opaque runs the raster still holds back; the guard and the pixels are looked at
    // only after it.
    relay.Finish();
    EXPECT_TRUE(canvas.GuardIntact());
    return canvas.Pixels();
}

} // namespace

TEST(PainterRaster, BlendsAreExactAndKeepTheFrameOpaque) {
    // Runs of 1 and 7 pixels: the lane-parallel part and the one pixel at a time part.
    for (const int run : {1, 7}) {
        // Steps of 3 reach both ends, as 255 = 85 * 3, so fully clear and fully opaque are
        // covered.
        for (int a = 0; a < 256; a += 3) {
            for (const int d : {0, 1, 77, 128, 200, 254, 255}) {
                for (const int s : {0, 1, 99, 128, 255}) {
                    // Three different channel values, such as 200, 55 and 100 for d = 200, so a
                    // swapped or leaking channel gives a wrong result.
                    const std::uint32_t dst = 0xFF000000u | (static_cast<std::uint32_t>(d) << 16) |
                                              (static_cast<std::uint32_t>(255 - d) << 8) | static_cast<std::uint32_t>(d / 2);
                    const Rgba8 c{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(255 - s), static_cast<std::uint8_t>(s / 3),
                                  static_cast<std::uint8_t>(a)};
                    Canvas canvas(run, 1, dst);
                    PixelRaster raster(canvas.Buffer());
                    const PixelRect rect{0, 0, run, 1};
                    raster.BlendRects(&rect, 1, c);
                    raster.Finish();
                    for (int x = 0; x < run; ++x)
                        ASSERT_EQ(canvas.At(x, 0), ReferenceOver(dst, c)) << "alpha " << a << " dst " << d << " src " << s;
                }
            }
        }
    }
}

TEST(PainterRaster, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    // A translucent fan: a pixel covered twice or not at all shows as a different value.
    Canvas canvas(64, 64, 0xFF204060u);
    PixelRaster raster(canvas.Buffer());
    const Rgba8 c{250, 200, 10, 100};
    std::vector<PaintVertex> v{{32.3f, 31.7f, c}};
    std::vector<int> index;
    constexpr int kSpokes = 13;
    for (int i = 0; i < kSpokes; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kSpokes + 0.1f;
        v.push_back({32.3f + 28.9f * std::cos(angle), 31.7f + 27.3f * std::sin(angle), c});
        // The modulo closes the fan: for i = 12 the triangle is 0, 13, 1.
        index.insert(index.end(), {0, 1 + i, 1 + (i + 1) % kSpokes});
    }
    raster.DrawTriangles(v.data(), static_cast<int>(v.size()), index.data(), static_cast<int>(index.size()));
    // Blending once gives 117, 117, 62; a second time would raise red to 169, so an overlap along
    // a spoke cannot pass for a single blend.
    const std::uint32_t once = ReferenceOver(0xFF204060u, c);
    int blended = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t p = canvas.At(x, y);
            ASSERT_TRUE(p == once || p == 0xFF204060u) << x << "," << y;
            blended += p == once;
        }
    // Half of 13 * sin(2 pi / 13) * 28.9 * 27.3 is about 2383 pixels, so the limit leaves room for
    // the rim but not for three lost triangles of about 183 each.
    EXPECT_GT(blended, 2000);  // about the area of the polygon
}

TEST(PainterRaster, GradientTrianglesMatchAPlainPerPixelReference) {
    // The seed repeats the same triangles run after run; another standard library may give others,
    // since the distributions are not specified exactly.
    std::mt19937 random(7);
    // Reaches 10 past the canvas on each side, so clipped triangles are part of the mix.
    std::uniform_real_distribution<float> coord(-10.f, 74.f);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int t = 0; t < 40; ++t) {
        PaintVertex v[3];
        for (PaintVertex& p : v)
            p = {coord(random), coord(random),
                 {static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                  static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))}};
        if (t % 3 == 0) v[1].color = {v[0].color.r, v[0].color.g, v[0].color.b, 0};  // a soft edge: alpha alone changes
        if (t % 3 == 0) v[2].color = v[0].color;
        Canvas canvas(64, 64, 0xFF808080u);
        PixelRaster raster(canvas.Buffer());
        const int index[3] = {0, 1, 2};
        raster.DrawTriangles(v, 3, index, 3);
        // Twice the signed area. Dividing by it in edge below makes the weights positive inside
        // for either winding, and they sum to 1.
        const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const auto edge = [&](const PaintVertex& a, const PaintVertex& b) {
                    return ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
                };
                const float w0 = edge(v[1], v[2]), w1 = edge(v[2], v[0]), w2 = edge(v[0], v[1]);
                const float margin = 1e-3f;  // centres on an edge may go either way
                if (std::min({w0, w1, w2}) < margin && std::min({w0, w1, w2}) > -margin) continue;
                const bool inside = w0 > 0 && w1 > 0 && w2 > 0;
                // Also worked out for pixels outside, where weights can be negative or above 1;
                // the clamp keeps the narrowing to a byte in range.
                const auto channel = [&](auto get) {
                    const float value = w0 * get(v[0].color) + w1 * get(v[1].color) + w2 * get(v[2].color);
                    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
                };
                const Rgba8 c{channel([](Rgba8 k) { return float(k.r); }), channel([](Rgba8 k) { return float(k.g); }),
                              channel([](Rgba8 k) { return float(k.b); }), channel([](Rgba8 k) { return float(k.a); })};
                const std::uint32_t want = inside ? ReferenceOver(0xFF808080u, c) : 0xFF808080u;
                // Two levels are allowed: the reference rounds the colour first and the blend
                // after it, and another order of arithmetic may land just beside that.
                ASSERT_LE(MaxChannelDifference(canvas.At(x, y), want), 2) << "triangle " << t << " at " << x << "," << y;
            }
    }
}

TEST(PainterRaster, SoftShapesLookLikeTheTriangleRampsOfOtherTargets) {
    // Only the route differs: scanned soft shapes with the hint against plain triangles and rows.
    // Slivers stay out of this comparison.
    const std::vector<std::uint32_t> scanned = Render(true, true, false), triangles = Render(false, false, false);
    ASSERT_EQ(scanned.size(), triangles.size());
    int different = 0, worst = 0;
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        const int d = MaxChannelDifference(scanned[i], triangles[i]);
        // Up to 3 levels count as rounding. Of the 160 * 120 = 19200 pixels fewer than 192 may
        // differ by more.
        different += d > 3;
        worst = std::max(worst, d);
    }
    // Only edge pixels differ, and only by rounding and the mitre at sharp tips.
    EXPECT_LT(different, static_cast<int>(scanned.size()) / 100);
    EXPECT_LE(worst, 64);
}

TEST(PainterRaster, LeavingOutWhatAFillCoversChangesNoPixel) {
    // Equality is exact here, because the hint may only save work. Slivers are included, as a fill
    // that turns inside out is where a hint could claim more than gets painted.
    EXPECT_EQ(Render(true, true, true), Render(true, false, true));
}

TEST(PainterRaster, HeldBackFirstFillIsWrittenWhereNothingCoversIt) {
    const Rgba8 sky{10, 20, 30, 255}, ground{200, 100, 50, 255};
    for (const bool held : {true, false}) {
        Canvas canvas(40, 30, 0);
        PixelRaster raster(canvas.Buffer());
        const PixelRect whole[2] = {{0, 0, 40, 15}, {0, 15, 40, 15}};
        raster.FillOpaqueRects(whole, held ? 1 : 2, sky);  // one rect of the whole view is held back
        if (held) raster.FillOpaqueRects(&whole[1], 1, sky);
        const PixelRect band{0, 20, 40, 5};
        raster.FillOpaqueRects(&band, 1, ground);  // covers rows 20..24 entirely
        const PixelRect part{5, 2, 10, 3};
        // See-through over the first fill: that colour has to be in the buffer before the blend,
        // or the blend would mix with the initial 0.
        raster.BlendRects(&part, 1, {255, 255, 255, 128});
        raster.Finish();
        EXPECT_EQ(canvas.At(0, 0), 0xFF0A141Eu);
        EXPECT_EQ(canvas.At(39, 29), 0xFF0A141Eu);
        EXPECT_EQ(canvas.At(7, 3), ReferenceOver(0xFF0A141Eu, {255, 255, 255, 128}));
        EXPECT_EQ(canvas.At(20, 22), 0xFFC86432u);
        EXPECT_TRUE(canvas.GuardIntact());
    }
}

// Opaque runs are held back until something draws over them: any order of overlapping opaque
// and see-through rows and text must still give what drawing each at once gives.
TEST(PainterRaster, HeldBackRunsGiveThePixelsOfDrawingInOrder) {
    constexpr int kW = 48, kH = 32;
    std::mt19937 random(7);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::uint32_t> glyphs(static_cast<std::size_t>(kW * kH));
    // About a quarter of the pixels have no coverage at all; the rest have 1 to 255 in alpha over
    // white.
    for (std::uint32_t& g : glyphs) g = static_cast<std::uint32_t>(pick(0, 3) == 0 ? 0 : pick(1, 255)) << 24 | 0xFFFFFFu;
    for (int round = 0; round < 40; ++round) {
        Canvas canvas(kW, kH);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(kW * kH), 0xFF000000u);
        PixelRaster raster(canvas.Buffer());
        for (int op = 0; op < 12; ++op) {
            // Calls inside braces run left to right, so the random sequence is fixed; as function
            // arguments their order would be open. Rectangles start up to 4 pixels off the top and
            // left and may run past the right and bottom.
            const PixelRect r{pick(-4, kW - 1), pick(-4, kH - 1), pick(1, kW), pick(1, 12)};
            const Rgba8 c{static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255)),
                          static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 3) ? 255 : pick(1, 254))};
            const int kind = pick(0, 2);
            if (kind == 2) {
                // Width and height are at most 48 and 12, so the glyph block stays within the 48 x
                // 32 source.
                raster.BlendCoverage(glyphs.data(), kW, r.w, r.h, r.x, r.y, c);
            } else if (c.a == 255) {
                raster.FillOpaqueRects(&r, 1, c);
            } else {
                raster.BlendRects(&r, 1, c);
            }
            const PixelRect in = r.Intersect({0, 0, kW, kH});
            for (int y = in.y; y < in.y + in.h; ++y)
                for (int x = in.x; x < in.x + in.w; ++x) {
                    std::uint32_t& e = expected[static_cast<std::size_t>(y * kW + x)];
                    Rgba8 over = c;
                    if (kind == 2) {
                        // Relative to the unclipped rectangle: with r.x = -4 the pixel at x = 0
                        // takes glyph column 4.
                        const int cover = static_cast<int>(glyphs[static_cast<std::size_t>((y - r.y) * kW + (x - r.x))] >> 24);
                        over.a = static_cast<std::uint8_t>((cover * c.a + 127) / 255);
                    }
                    // Opaque replaces the pixel outright; coverage 0 goes through the reference
                    // and leaves it as it was.
                    e = over.a == 255 ? 0xFF000000u | c.r << 16 | c.g << 8 | c.b : ReferenceOver(e, over);
                }
        }
        raster.Finish();
        ASSERT_EQ(canvas.Pixels(), expected) << "round " << round;
        ASSERT_TRUE(canvas.GuardIntact());
    }
}

TEST(PainterRaster, HeldBackRunsGoToTheBufferTheyWereDrawnIn) {
    Canvas first(8, 4), second(8, 4);
    PixelRaster raster(first.Buffer());
    const PixelRect row{0, 1, 8, 1};
    raster.FillOpaqueRects(&row, 1, {255, 0, 0, 255});
    // The run is still held back here, so the swap itself has to write it to the first buffer; a
    // run left for Finish would end up in the second.
    raster.SetBuffer(second.Buffer());
    raster.Finish();
    EXPECT_EQ(first.At(3, 1), 0xFFFF0000u);
    EXPECT_EQ(second.At(3, 1), 0xFF000000u);
}

TEST(PainterRaster, FarOffAndBrokenCoordinatesWriteNothingOutside) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    // 3e9 is beyond the int range of about 2.147e9, so no plain cast can hold it; 16.5 lies within
    // the canvas, so that broken values also meet a good one.
    const float wild[] = {kNan, kInf, -kInf, 1e30f, -1e30f, 3e9f, -3e9f, 16.5f};
    Canvas canvas(32, 32);
    PixelRaster raster(canvas.Buffer());
    const Rgba8 solid{255, 0, 0, 255}, clear{0, 255, 0, 0};
    for (const float a : wild)
        for (const float b : wild) {
            const PaintVertex v[3] = {{a, 2, solid}, {30, b, clear}, {b, a, solid}};
            const int index[6] = {0, 1, 2, 2, 1, 0};
            raster.DrawTriangles(v, 3, index, 6);
            const Vector2 shape[4] = {{a, 1}, {b, 3}, {20, a}, {1, b}};
            raster.FillSoftConvex(shape, 4, 1.f, RowColors{solid}, shape, 4);
            raster.BlendCoverage(canvas.memory.data(), 4, 4, 4, static_cast<int>(std::clamp(a, -1e9f, 1e9f)), -2, solid);
        }
    // With one vertex only index 0 is valid: 5 is past the end and -1 before it.
    const int badIndex[3] = {0, 5, -1};
    const PaintVertex one[1] = {{1, 1, solid}};
    raster.DrawTriangles(one, 1, badIndex, 3);
    // Here x + w overflows an int for the first and is -1 for the second, as min + max = -1; the
    // third ends at x = -2. None reaches the picture.
    const PixelRect huge[3] = {{std::numeric_limits<int>::max() - 4, 0, std::numeric_limits<int>::max(), 10},
                               {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                std::numeric_limits<int>::max()},
                               {-5, -5, 3, 100}};
    raster.SetClip({std::numeric_limits<int>::min(), -100, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()});
    raster.FillOpaqueRects(huge, 3, solid);
    raster.BlendRects(huge, 3, {1, 2, 3, 100});
    raster.Finish();
    EXPECT_TRUE(canvas.GuardIntact());

    Painter painter(raster, true);
    painter.SetClip({-1000000000, -1000000000, 2000000000, 2000000000});
    for (const float a : wild) {
        painter.FillEllipse({a, 10}, {5, a}, Fill::Solid({1, 0, 0, 0.5f}));
        painter.FillRoundedRect({a, a}, {20, 20}, 3, Fill::Vertical({1, 1, 1, 1}, a, {0, 0, 0, 1}, 20));
        const Vector2 line[2] = {{a, 0}, {10, 10}};
        painter.Stroke(line, 2, 2, {0, 0, 1, 1}, false);
    }
    painter.Flush();
    raster.Finish();
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(PainterRaster, TextCoverageTintsAndClips) {
    // Glyph pixels: white, coverage in alpha.
    const std::uint32_t glyphs[4] = {0x00FFFFFFu, 0xFFFFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu};
    Canvas canvas(4, 2, 0xFF000000u);
    PixelRaster raster(canvas.Buffer());
    raster.BlendCoverage(glyphs, 4, 4, 1, 0, 0, {255, 0, 0, 255});
    EXPECT_EQ(canvas.At(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(1, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(2, 0), ReferenceOver(0xFF000000u, {255, 0, 0, 128}));
    // Shifted by -2, glyph columns 2 and 3 land on x = 0 and 1: alpha (128 * 128 + 127) / 255 = 64
    // and 128.
    raster.BlendCoverage(glyphs, 4, 4, 1, -2, 1, {0, 0, 255, 128});  // half off the left edge, faded
    EXPECT_EQ(canvas.At(0, 1), ReferenceOver(0xFF000000u, {0, 0, 255, 64}));
    EXPECT_EQ(canvas.At(1, 1), ReferenceOver(0xFF000000u, {0, 0, 255, 128}));
    EXPECT_EQ(canvas.At(2, 1), 0xFF000000u);
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(PainterRaster, SeeThroughRoundedBarsShowNoSeam) {
    // Bars rounded as far as their height allows, as progress bars are: the ends' arcs meet,
    // and a fan that folds there blends a line twice. Drawn as triangles (a window's renderer)
    // and scanned (the software one), with the fill behind and in front of an opaque bar.
    for (const bool softShapes : {false, true}) {
        // With the radius at half the height the two arcs of an end meet; 23.4 puts the bar's
        // lower edge between pixel rows.
        for (const float height : {24.f, 23.4f, 17.f}) {
            Canvas canvas(240, 40, 0xFF181030u);
            PixelRaster raster(canvas.Buffer());
            Relay relay(raster, softShapes, false);
            Painter painter(relay, softShapes);
            painter.SetClip({0, 0, 240, 40});
            const Vector2 min{10.3f, 8.f}, max{230.1f, 8.f + height};
            painter.FillRoundedRect(min, max, height * 0.5f, Fill::Solid({1, 1, 1, 0.18f}));
            // Ends at 80.6, so the samples below see the opaque bar on top of the see-through one
            // up to x = 69, and from 100 on the see-through one alone.
            painter.FillRoundedRect(min, {80.6f, max.y}, height * 0.5f, Fill::Solid({1, 0.8f, 0.2f, 1}));
            painter.Flush();
            relay.Finish();
            // Inside the straight part, each pixel row is one colour along its length.
            const int top = static_cast<int>(std::ceil(min.y)) + 1, bottom = static_cast<int>(max.y) - 1;
            for (int y = top; y < bottom; ++y) {
                for (const auto& [from, to] : {std::pair{30, 70}, std::pair{100, 210}}) {
                    // Compared with the first pixel of the stretch, so no colour has to be known
                    // in advance: a spot blended twice stands out from its row.
                    for (int x = from; x < to; ++x)
                        ASSERT_EQ(canvas.At(x, y), canvas.At(from, y))
                            << (softShapes ? "scanned" : "triangles") << ", height " << height << ", at " << x << "," << y;
                }
            }
        }
    }
}
