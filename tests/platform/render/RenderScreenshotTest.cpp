/*
 * Draws hand-built worlds into an offscreen picture and compares chosen pixels with the colours
 * expected there. KnownScene supplies one world with shapes, canvases, buttons and a model view
 * that several tests share, while the bad-data and text-fitting tests build their own. The usual
 * order is to build the world, create an OffscreenRenderer of the wanted size, check Ok, call
 * Render and then Read the picture. Sx and Sy turn world units into pixels of the 960 by 540
 * output, Rx and Ry do so for reference pixels, and Near compares the colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/Stage.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLocator.h"
#include "platform/render/ParallaxLayer.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Widgets.h"
#include "support/NoDisplay.h"

using namespace mk;

namespace {

constexpr int kWidth = 960, kHeight = 540;  // half the reference: one output pixel is two reference pixels
// As bytes this is (51, 102, 204), the colour the tests look for wherever nothing should be drawn.
constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};

struct Px {
    int r, g, b;
};

::testing::AssertionResult Near(Rgba8 got, Px want, int tolerance = 12) {
    // Each channel is judged alone. At the default tolerance of 12 a blue of 216 still passes for
    // the sky's 204, and 217 does not.
    const int dr = std::abs(got.r - want.r), dg = std::abs(got.g - want.g), db = std::abs(got.b - want.b);
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

using mk::test::NoDisplay;

// The shape's own coordinates are relative to the position. The object is returned so that a
// caller can still change its layer or reach its renderer.
GameObject* Shapes(World& w, const char* name, Vector3 position, Shape shape, int order = 0) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<ShapeRenderer>();
    r->Add(std::move(shape));
    r->sortingOrder = order;
    return o;
}

// Anchors to the parent's lower left corner, so center and size are plain reference pixels with y
// counted upwards, the same coordinates that Rx and Ry take.
RectTransform* Widget(World& w, const char* name, Transform* parent, Vector2 center, Vector2 size) {
    GameObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place({0, 0}, center, size);
    return rt;
}

// World units to output pixels for a camera at z = -15 and a 960×540 output.
constexpr float kPpu = 540.f / 17.320508f;
// The output's 540 rows show 17.32 world units, about 31.18 pixels for each. World x = -10
// therefore lands on column 480 - 311.8, cut to 168.
int Sx(float x, float camX = 0) { return static_cast<int>(480 + (x - camX) * kPpu); }
// World y grows upwards and picture rows grow downwards, hence the minus: y = 5 is row 114.
int Sy(float y) { return static_cast<int>(270 - y * kPpu); }
// Reference pixels to output pixels.
int Rx(float x) { return static_cast<int>(x * 0.5f); }
// Flips y within the reference height of 1080 and halves it: 200 above the bottom becomes row 440.
int Ry(float y) { return static_cast<int>((1080 - y) * 0.5f); }

// The pointers refer to objects living in the world member and are good only as long as the scene.
// The pixel checks repeat the positions, sizes and colours set here, so moving or recolouring a
// thing means changing the checks with it.
struct KnownScene {
    World world;
    GameObject* camera = nullptr;
    Button* okButton = nullptr;
    Button* offButton = nullptr;

    KnownScene() {
        Camera* view = test::MainCamera(world, kSky, {0, 0, -15});
        camera = &view->gameObject();
        view->cullingMask = LayerMask{~LayerMask::Of({5}).value};  // layer 5 is the slot's

        Shapes(world, "red", {-10, 5}, Shape::Rect({0, 0}, {3, 2}, {1, 0, 0, 1}));
        Shapes(world, "green", {8, -1}, Shape::Circle({0, 0}, 1.2f, {0, 1, 0, 1}));
        Shapes(world, "limb", {0, 0}, Shape::Capsule({2, 0}, {5, 2}, 0.4f, {1, 1, 0, 1}));
        Shapes(world, "kite", {-6, 0}, Shape::Polygon({{0, -1}, {1, 0}, {0, 1.5f}, {-1, 0}}, {1, 0.5f, 0, 1}));
        Shapes(world, "line", {0, 0}, Shape::Polyline({{-3, -6}, {0, -5}, {3, -6}}, 0.3f, {1, 1, 1, 1}));
        // Order beats creation: the magenta one is created first but drawn on top.
        Shapes(world, "over", {-4, -4}, Shape::Rect({0, 0}, {2, 2}, {1, 0, 1, 1}), 2);
        Shapes(world, "under", {-4, -4}, Shape::Rect({0, 0}, {2, 2}, {0, 1, 1, 1}), 1);
        // The gradient runs from y = 7 down to y = 3. A probe at 6.8 is 5% of the way down, giving
        // red 242 and blue 13; the one at 3.2 mirrors that.
        Shapes(world, "sky gradient", {-4, 5}, Shape::Rect({0, 0}, {4, 4}, {}).WithGradient({1, 0, 0, 1}, {0, 0, 1, 1}));
        Shapes(world, "outlined", {4, -4}, Shape::RoundedRect({0, 0}, {2, 2}, 0.4f, {1, 1, 1, 1}).WithOutline({0, 0, 0, 1}, 0.3f));
        // Not for the main camera: a model layer, and a disabled renderer.
        Shapes(world, "slot model", {0, 6}, Shape::Circle({0, 0}, 1, {1, 1, 1, 1}))->SetLayer(5);
        Shapes(world, "hidden", {4, 6}, Shape::Circle({0, 0}, 1, {1, 1, 1, 1}))->GetComponent<ShapeRenderer>()->SetEnabled(false);

        GameObject* far = world.CreateObject("far hills");
        far->AddComponent<ParallaxLayer>()->factor = 0;
        GameObject* hill = world.CreateObject("hill", &far->transform());
        hill->transform().SetPosition({0, -7.5f});
        hill->AddComponent<ShapeRenderer>()->Add(Shape::Rect({0, 0}, {1, 1}, {0.5f, 0, 0.5f, 1}));

        GameObject* tag = world.CreateObject("name tag");
        auto* tagCanvas = tag->AddComponent<Canvas>();
        tagCanvas->worldSpace = true;
        tag->transform().SetPosition({-8, -6});
        tag->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        GameObject* tagImage = world.CreateObject("arrow", &tag->transform());
        auto* tagRt = tagImage->AddComponent<RectTransform>();
        tagRt->Stretch();
        tagImage->AddComponent<Image>()->color = {1, 1, 0, 1};
        tagImage->GetComponent<Image>()->sprite = "rect";

        GameObject* canvas = test::ScreenCanvas(world);
        Widget(world, "panel", &canvas->transform(), {200, 200}, {300, 200})->gameObject().AddComponent<Image>()->color = {1, 1, 1, 1};
        auto* label = Widget(world, "label", &canvas->transform(), {1500, 900}, {560, 150})->gameObject().AddComponent<Text>();
        label->text = "HELLO";
        label->color = {0, 0, 0, 1};
        label->fontSize = 100;
        // The test counts dark pixels in the label's rect, so a shadow would add to the count and
        // blur what it says about the letters.
        label->shadow = false;
        label->bold = true;
        // The two buttons are alike apart from their place and the interactable flag set below, so
        // a difference in colour can only come from the disabled state.
        for (int i = 0; i < 2; ++i) {
            GameObject& b = Widget(world, i == 0 ? "btnOk" : "btnOff", &canvas->transform(), {1400 + 300.f * i, 200}, {240, 120})->gameObject();
            auto* image = b.AddComponent<Image>();
            image->sprite = "rect";
            image->color = {0.2f, 0.8f, 0.2f, 1};
            (i == 0 ? okButton : offButton) = b.AddComponent<Button>();
        }
        offButton->interactable = false;

        GameObject* slot = &Widget(world, "slot", &canvas->transform(), {960, 300}, {200, 200})->gameObject();
        auto* slotView = slot->AddComponent<ModelView>();
        slotView->viewCenter = {0, 0};
        slotView->layer = 5;
        // The model sits on layer 5, which the main camera leaves out, so its colour can reach the
        // picture only through the slot's view.
        GameObject* model = world.CreateObject("model", &slot->transform());
        model->SetLayer(5);
        model->AddComponent<ShapeRenderer>()->Add(Shape::Circle({0, 0}, 0.6f, {0.6f, 0.1f, 0.9f, 1}));
    }
};

TEST(RenderScreenshotTest, KnownSceneShowsEachThingInItsColourAndPlace) {
    NoDisplay noDisplay;
    KnownScene scene;
    OffscreenRenderer offscreen(kWidth, kHeight);
    ASSERT_TRUE(offscreen.Ok()) << offscreen.Error();
    ASSERT_TRUE(offscreen.Render(scene.world));
    const Picture p = offscreen.Read();
    ASSERT_EQ(p.width, kWidth);
    // Saves the picture to the path in the variable, for looking at by eye. The result is ignored,
    // so a failed save does not fail the test.
    if (const char* keep = std::getenv("MANEKEN_KEEP_SCREENSHOT")) p.SavePng(keep, nullptr);

    EXPECT_TRUE(Near(p.At(5, 5), {51, 102, 204})) << "camera background";
    EXPECT_TRUE(Near(p.At(Sx(-10), Sy(5)), {255, 0, 0})) << "rect";
    EXPECT_TRUE(Near(p.At(Sx(-11.3f), Sy(5.8f)), {255, 0, 0})) << "rect corner";
    EXPECT_TRUE(Near(p.At(Sx(-12), Sy(5)), {51, 102, 204})) << "beside the rect";
    EXPECT_TRUE(Near(p.At(Sx(8), Sy(-1)), {0, 255, 0})) << "circle";
    // The probe is 0.95 off the centre both ways, a distance of 1.34 against a radius of 1.2, yet
    // inside the square around the circle. A circle drawn as its box fails here.
    EXPECT_TRUE(Near(p.At(Sx(8.95f), Sy(-1.95f)), {51, 102, 204})) << "outside the circle, inside its box";
    EXPECT_TRUE(Near(p.At(Sx(3.5f), Sy(1)), {255, 255, 0})) << "capsule middle";
    EXPECT_TRUE(Near(p.At(Sx(5.2f), Sy(2.1f)), {255, 255, 0})) << "capsule round end";
    EXPECT_TRUE(Near(p.At(Sx(-6), Sy(0.5f)), {255, 128, 0})) << "polygon";
    // Relative to the kite this is (-0.9, 0.9), where its upper left edge has only reached 0.15.
    EXPECT_TRUE(Near(p.At(Sx(-6.9f), Sy(0.9f)), {51, 102, 204})) << "outside the polygon";
    EXPECT_TRUE(Near(p.At(Sx(0), Sy(-5)), {255, 255, 255})) << "polyline joint";
    EXPECT_TRUE(Near(p.At(Sx(-4), Sy(-4)), {255, 0, 255})) << "higher sorting order on top";
    EXPECT_TRUE(Near(p.At(Sx(-4), Sy(6.8f)), {242, 0, 13}, 20)) << "gradient top";
    EXPECT_TRUE(Near(p.At(Sx(-4), Sy(3.2f)), {13, 0, 242}, 20)) << "gradient bottom";
    EXPECT_TRUE(Near(p.At(Sx(4), Sy(-4)), {255, 255, 255})) << "outlined fill";
    // The box ends at y = -5, so the probe lies 0.03 inside the edge. That is about one pixel,
    // hence the wider tolerance.
    EXPECT_TRUE(Near(p.At(Sx(4), Sy(-4.97f)), {0, 0, 0}, 30)) << "outline";
    EXPECT_TRUE(Near(p.At(Sx(0), Sy(6)), {51, 102, 204})) << "layer 5 is not the main camera's";
    EXPECT_TRUE(Near(p.At(Sx(4), Sy(6)), {51, 102, 204})) << "disabled renderer";
    EXPECT_TRUE(Near(p.At(Sx(0), Sy(-7.5f)), {128, 0, 128})) << "parallax layer";
    EXPECT_TRUE(Near(p.At(Sx(-8), Sy(-6)), {255, 255, 0})) << "world-space canvas";

    EXPECT_TRUE(Near(p.At(Rx(200), Ry(200)), {255, 255, 255})) << "panel";
    // The panel ends at y = 100, so this is 40 reference pixels below it; the tolerance of 40
    // leaves room for a faint shadow but not for the white panel.
    EXPECT_TRUE(Near(p.At(Rx(200), Ry(60)), {51, 102, 204}, 40)) << "below the panel: only its soft shadow";
    EXPECT_TRUE(Near(p.At(Rx(1400), Ry(200)), {51, 204, 51})) << "button";
    const Rgba8 off = p.At(Rx(1700), Ry(200));
    // The spread between the strongest and weakest channel measures how colourful a pixel is. The
    // enabled green has 204 - 51 = 153 and pure grey has 0, so less than half of 153 counts as
    // greyed out.
    const int offColour = std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b});
    EXPECT_LT(offColour, 153 / 2) << "a disabled button is greyed out";
    EXPECT_TRUE(Near(p.At(Rx(960), Ry(300)), {153, 26, 230})) << "model view shows its layer-5 model";
    // Within the 200 by 200 slot but far from the circle, so the view must let the sky through
    // rather than fill its rect.
    EXPECT_TRUE(Near(p.At(Rx(960 - 90), Ry(300 + 90)), {51, 102, 204})) << "model view corner";

    int dark = 0;
    // Scans the label's own rect, 280 by 75 output pixels or 21000 in all. A solid block would
    // come close to that number, and missing text would leave it near 0.
    for (int y = Ry(975); y < Ry(825); ++y)
        for (int x = Rx(1220); x < Rx(1780); ++x)
            if (p.At(x, y).r < 60 && p.At(x, y).b < 60) ++dark;
    EXPECT_GT(dark, 800) << "text pixels";
    EXPECT_LT(dark, 12000) << "text, not a filled box";

    scene.okButton->pressed = true;
    // The flag is written straight to the button, with no input involved, and has to show in the
    // very next picture.
    offscreen.Render(scene.world);
    EXPECT_TRUE(Near(offscreen.Read().At(Rx(1400), Ry(200)), {40, 159, 40})) << "a pressed button darkens";
}

} // namespace

namespace {

// Whatever the data, drawing neither crashes nor misbehaves (sanitizer builds check the latter).
TEST(RenderScreenshotTest, BadDataDrawsWhatItCanAndNothingElse) {
    NoDisplay noDisplay;
    World world;
    test::MainCamera(world, kSky);  // on the drawing plane: z = 0
    const float nan = std::nanf(""), inf = INFINITY;
    auto* r = world.CreateObject("odd shapes")->AddComponent<ShapeRenderer>();
    r->Add(Shape::Rect({nan, 0}, {1, 1}, {1, 0, 0, 1}));
    r->Add(Shape::Rect({0, 0}, {1e30f, 1e30f}, {1, 0, 0, 0.5f}));
    r->Add(Shape::Circle({1e20f, -1e20f}, 1e19f, {1, 0, 0, 1}));
    r->Add(Shape::Ellipse({0, 0}, {0, 0}, {1, 0, 0, 1}));
    r->Add(Shape::Polygon({}, {1, 0, 0, 1}));
    r->Add(Shape::Polygon({{0, 0}, {1, 1}}, {1, 0, 0, 1}));
    r->Add(Shape::Polyline({{0, 0}}, 1, {1, 0, 0, 1}));
    // The repeated point makes a segment of no length and so no direction, the last point is
    // infinite, and the width is negative.
    r->Add(Shape::Polyline({{0, 0}, {0, 0}, {inf, 0}}, -3, {1, 0, 0, 1}));
    r->Add(Shape::Capsule({0, 0}, {0, 0}, nan, {1, 0, 0, 1}));
    r->Add(Shape::RoundedRect({2, 2}, {1, 1}, 1e9f, {nan, 2, -1, 1}).WithOutline({1, 1, 1, 1}, 1e6f));
    GameObject* squashed = world.CreateObject("squashed");
    // A scale of zero along x has no inverse, and the one along y is almost as flat.
    squashed->transform().SetLocalScale({0, 1e-30f, 1});
    squashed->AddComponent<ShapeRenderer>()->Add(Shape::Circle({0, 0}, 1, {1, 0, 0, 1}));
    GameObject* far = world.CreateObject("far");
    far->transform().SetPosition({inf, nan, 0});
    far->AddComponent<ShapeRenderer>()->Add(Shape::Circle({0, 0}, 1, {1, 0, 0, 1}));
    far->AddComponent<ParallaxLayer>()->factor = nan;

    GameObject* canvas = test::ScreenCanvas(world);
    auto* text = Widget(world, "text", &canvas->transform(), {960, 540}, {0, 0})->gameObject().AddComponent<Text>();
    // The bytes FF and FE never occur in valid UTF-8. The long run of letters has no place to
    // break, although the rect it is laid out in has no width.
    text->text = "bad \xFF\xFE bytes\r\n\r\n\n" + std::string(3000, 'W');
    text->fontSize = 1e9f;
    auto* tiny = Widget(world, "tiny", &canvas->transform(), {960, 540}, {1e9f, -5})->gameObject().AddComponent<Text>();
    tiny->text = "x";
    tiny->fontSize = -4;
    GameObject& huge = Widget(world, "huge", &canvas->transform(), {nan, 1e30f}, {1e30f, 1e30f})->gameObject();
    huge.AddComponent<Image>()->sprite = "rounded";
    Widget(world, "odd", &canvas->transform(), {100, 100}, {50, 50})->gameObject().AddComponent<Image>()->sprite = "no such sprite";
    // The slider, the input field and the model view all join the image on one object, so each is
    // laid out from the same rect with its NaN centre.
    huge.AddComponent<Slider>()->value = nan;
    auto* field = huge.AddComponent<InputField>();
    field->SetTextWithoutNotify("typed");
    field->focused = true;
    auto* view = huge.AddComponent<ModelView>();
    // A view height of zero, like the zero pixelsPerUnit below, is a value that a scale would be
    // divided by.
    view->viewHeight = 0;
    GameObject* world2 = world.CreateObject("worldTag");
    world2->AddComponent<Canvas>()->worldSpace = true;
    world2->GetComponent<Canvas>()->pixelsPerUnit = 0;
    world2->AddComponent<Image>();
    world2->AddComponent<RectTransform>();

    // The capture has to start before the first Render, since that is when the unknown sprite is
    // reported. The second Render shows that the message is not repeated.
    LogCapture log;
    OffscreenRenderer offscreen(320, 180);
    ASSERT_TRUE(offscreen.Ok()) << offscreen.Error();
    ASSERT_TRUE(offscreen.Render(world));
    ASSERT_TRUE(offscreen.Render(world));
    EXPECT_EQ(log.CountContaining("unknown sprite \"no such sprite\""), 1) << "named once, not every frame";
    const Picture p = offscreen.Read();
    EXPECT_EQ(p.width, 320);
    // Valid columns run from 0 to 319. One step beyond either side must give an empty pixel
    // instead of reading a neighbouring row or foreign memory.
    EXPECT_EQ(p.At(-1, 5), Rgba8{}) << "outside the picture";
    EXPECT_EQ(p.At(320, 5), Rgba8{});
}

TEST(RenderScreenshotTest, ShrinkToFitKeepsALongNameInsideItsRect) {
    NoDisplay noDisplay;
    // Columns of the output that the label's white pixels reach, with and without the fit.
    auto reach = [](bool fit) {
        // Each call builds a world of its own, so the two labels differ in nothing but the fit.
        World world;
        test::MainCamera(world, {0, 0, 0, 1});
        GameObject* canvas = test::ScreenCanvas(world);
        auto* text = Widget(world, "name", &canvas->transform(), {960, 540}, {400, 80})->gameObject().AddComponent<Text>();
        text->text = "Wolfgang Amadeus Mozart";
        text->fontSize = 60;
        text->shadow = false;
        // Wrapping would also keep the name inside its rect and hide whether shrinking works.
        text->wrap = false;
        text->shrinkToFit = fit;
        OffscreenRenderer offscreen(kWidth, kHeight);
        EXPECT_TRUE(offscreen.Render(world));
        const Picture p = offscreen.Read();
        // These start values mark an empty picture: with no white pixel they stay at 960 and -1,
        // which passes both edge checks but fails the width check at the end.
        int left = kWidth, right = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (p.At(x, y).r > 128) left = std::min(left, x), right = std::max(right, x);
        return std::pair{left, right};
    };
    const auto [wideLeft, wideRight] = reach(false);
    EXPECT_LT(wideLeft, Rx(760)) << "the plain label runs out of its rect (760..1160)";
    const auto [left, right] = reach(true);
    EXPECT_GE(left, Rx(760));
    EXPECT_LE(right, Rx(1160));
    // The rect is 200 output pixels wide, so the name must still span more than 150 of them;
    // shrinking it to a speck does not pass.
    EXPECT_GT(right - left, Rx(400) * 3 / 4) << "shrunk only as far as needed";
}

TEST(RenderScreenshotTest, PngFileAndLetterboxAndSameFrameTwice) {
    NoDisplay noDisplay;
    KnownScene scene;
    // The process id keeps runs at the same time from sharing, and deleting, each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("maneken-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    std::string error;
    ASSERT_TRUE(SaveScreenshot(scene.world, path, &error)) << error;
    std::ifstream png(path, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
    // begins at the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // The directory is not there, and saving must not create it but fail with a message that holds
    // the path.
    EXPECT_FALSE(SaveScreenshot(scene.world, (dir / "missing" / "x.png").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    std::filesystem::remove_all(dir);

    // A square output: bars above and below the 16:9 picture.
    OffscreenRenderer square(400, 400);
    ASSERT_TRUE(square.Ok());
    square.Render(scene.world);
    const Picture a = square.Read();
    // At a width of 400 the 16:9 picture is 225 rows high, leaving bars of about 87 rows. Rows 10
    // and 390 fall in the bars and row 200 in the picture.
    EXPECT_TRUE(Near(a.At(200, 10), {0, 0, 0}));
    EXPECT_TRUE(Near(a.At(200, 390), {0, 0, 0}));
    EXPECT_TRUE(Near(a.At(5, 200), {51, 102, 204}));
    square.Render(scene.world);
    EXPECT_EQ(a.pixels, square.Read().pixels) << "the same frame twice gives the same pixels";
}

// Wider than 16:9: no bars, more of the world at the sides, and a widget anchored to the
// screen's right edge drawn at the output's right edge; 16:9 itself lays out as ever.
TEST(RenderScreenshotTest, AWideScreenShowsMoreOfTheWorldAndItsEdgesHoldTheirWidgets) {
    NoDisplay noDisplay;
    KnownScene scene;
    GameObject* edge = scene.world.CreateObject("edge", &test::ScreenCanvas(scene.world)->transform());
    // The centre is 50 left of the parent's right edge and the width is 100, so the widget's right
    // side lies exactly on that edge.
    edge->AddComponent<RectTransform>()->Place({1, 0.5f}, {-50, 0}, {100, 1080});
    edge->AddComponent<Image>()->color = {1, 0, 0, 1};

    OffscreenRenderer wide(800, 300);  // 2.67:1, a phone is 2.16:1
    ASSERT_TRUE(wide.Ok());
    wide.Render(scene.world);
    const Picture p = wide.Read();
    EXPECT_TRUE(Near(p.At(3, 150), {51, 102, 204})) << "the sky at the far left, not a bar";
    // The reference height of 1080 fills 300 rows, so 100 reference pixels are about 28 columns
    // and the widget covers roughly 772 to 799.
    EXPECT_TRUE(Near(p.At(797, 150), {255, 0, 0})) << "the right edge's widget at the output's edge";
    const Letterbox lb = Letterbox::For(800, 300);
    EXPECT_NEAR(lb.ToReference(0, 0).x, lb.left, 0.01f);
    EXPECT_NEAR(lb.ToReference(800, 0).x, lb.left + lb.width, 0.01f);
    EXPECT_NEAR(edge->GetComponent<RectTransform>()->WorldRect().x + 100, lb.left + lb.width, 0.01f);

    OffscreenRenderer normal(640, 360);
    // The same world is drawn again at 16:9. Rendering must set the screen's extent anew, or the
    // wide layout would stick: the widget's left side has to return to 1920 - 100 = 1820.
    normal.Render(scene.world);
    EXPECT_EQ(scene.world.screenLeft, 0);
    EXPECT_EQ(scene.world.screenWidth, RectTransform::kReferenceWidth);
    EXPECT_NEAR(edge->GetComponent<RectTransform>()->WorldRect().x, 1820, 0.01f);
}

TEST(RenderScreenshotTest, MissingFontNamesItsPackage) {
    FontFiles files;
    std::string error;
    const auto empty = std::filesystem::temp_directory_path() / ("maneken-nofont-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    // The empty directory together with the final false must make the search fail even on a
    // machine where the plain call below succeeds. That second call needs the fonts to be
    // installed.
    EXPECT_FALSE(FindDejaVuFonts(files, &error, {empty.string()}, false));
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    std::filesystem::remove_all(empty);
    ASSERT_TRUE(FindDejaVuFonts(files, &error)) << error;
    EXPECT_NE(files.bold.find("DejaVuSans-Bold.ttf"), std::string::npos);
}

} // namespace
