#include "content/track/Backdrops.h"

#include <algorithm>
#include <cmath>

#include "content/track/CloudDrift.h"
#include "content/track/Decorations.h"
#include "platform/Presentation.h"
#include "content/art/Palette.h"
#include "play/track/PhysicsLayers.h"
#include "content/track/TrackArt.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/ParallaxLayer.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {
namespace {

using palette::Alpha;
using palette::Shade;

constexpr int kSkyOrder = -100;
constexpr float kHalfView = 17;  // a little more than half the widest view
// The most scenery one level gets, some twenty times the widest shipped track: a level that
// spans more (inside the reader's limits a track may be two million units wide) would
// otherwise cost memory and frames without end.
constexpr float kMaxSceneryWidth = 2000;

GameObject* Layer(World& world, Transform* parent, const char* name, float factor) {
    GameObject* layer = world.CreateObject(name, parent);
    layer->SetLayer(layers::kArt);
    // Calmed, the distant layers stay put on screen instead of gliding at their own pace.
    const bool calm = Presentation::Of(world).reducedMotion && factor < 1;
    layer->AddComponent<ParallaxLayer>()->factor = calm ? 0 : factor;
    return layer;
}

ShapeRenderer* Painted(World& world, Transform* parent, const char* name, int order) {
    GameObject* o = world.CreateObject(name, parent);
    o->SetLayer(layers::kArt);
    auto* r = o->AddComponent<ShapeRenderer>();
    r->sortingOrder = order;
    return r;
}

// Where content of a layer moving at `factor` must sit to appear at `apparent` when the
// camera is at `camera`.
float LayerCoordinate(float apparent, float camera, float factor) { return apparent - camera * (1 - factor); }

// With factor 0, positions here are relative to the view, not to the level.
void Sky(World& world, Transform* root, const Theme& t, Color top, Color bottom) {
    GameObject* layer = Layer(world, root, "Sky", 0);
    ShapeRenderer* sky = Painted(world, &layer->transform(), "sky", kSkyOrder);
    // The gradient spans y -11 to 15 and the plain strip below spans -19 to -9, so they overlap by
    // 2 and leave no gap.
    sky->Add(Shape::Rect({0, 2}, {64, 26}, {}).WithGradient(top, bottom));
    sky->Add(Shape::Rect({0, -14}, {64, 10}, bottom));
    const Vector2 sun{9.5f, 5.6f};
    // The halo discs have radii 2.75, 2.2 and 1.65. Their faint alphas add up where they overlap,
    // so the glow strengthens towards the sun.
    for (int i = 3; i >= 1; --i)
        sky->Add(Shape::Circle(sun, 1.1f + 0.55f * static_cast<float>(i), Alpha(t.sun, 0.09f)));
    sky->Add(Shape::Circle(sun, 1.15f, t.sun));
    if (t.night) {
        sky->Add(Shape::Circle(sun + Vector2{0.45f, 0.3f}, 1.0f, top));  // the moon's shadow side
        for (int i = 0; i < 70; ++i) {
            const float x = -16 + 32 * trackArt::Noise(7, 2 * i), y = -1 + 10 * trackArt::Noise(7, 2 * i + 1);
            // Drops stars within about 2.45 units of the moon, so fewer than 70 may appear.
            if ((Vector2{x, y} - sun).SqrMagnitude() < 6) continue;
            sky->Add(Shape::Circle({x, y}, 0.03f + 0.05f * trackArt::Noise(9, i), Alpha(palette::kWhite, 0.5f + 0.5f * trackArt::Noise(11, i))));
        }
    }
}

void Clouds(World& world, Transform* root, const Theme& t, Vector2 camera, float minX, float maxX) {
    const float factor = 0.05f;
    GameObject* layer = Layer(world, root, "Clouds", factor);
    auto* drift = layer->AddComponent<CloudDrift>();
    const float left = LayerCoordinate(minX, camera.x, factor) - kHalfView - 4;
    const float right = LayerCoordinate(maxX, camera.x, factor) + kHalfView + 4;
    drift->minX = std::min(left, -kHalfView - 4);
    drift->maxX = std::max(right, kHalfView + 4);
    // A track far from the origin: the drift keeps to the track's own span.
    if (drift->maxX - drift->minX > right - left + kMaxSceneryWidth) {
        drift->minX = left;
        drift->maxX = right;
    }
    const float baseY = LayerCoordinate(camera.y + 3.2f, camera.y, factor);
    int i = 0;
    for (float x = drift->minX; x < drift->maxX; x += 7 + 5 * trackArt::Noise(21, i), ++i) {
        ShapeRenderer* cloud = Painted(world, &layer->transform(), "cloud", kSkyOrder + 5);
        cloud->transform().SetLocalPosition(Vector3{x, baseY + 4 * trackArt::Noise(22, i), 0});
        LevelElement shape;
        shape.id = 1000 + i;
        shape.shape = ElementShape::Rectangle;
        const float scale = 0.7f + 0.6f * trackArt::Noise(23, i);
        shape.size = {3.2f * scale, 1.3f * scale};
        decorations::Draw(*cloud, shape, t, "cloud");
    }
}

// A row of round hills whose bottoms go below the view; `trees` dots some with round trees.
void Hills(World& world, Transform* root, const char* name, float factor, Color colour, float apparentBase, float height,
           Vector2 camera, float minX, float maxX, int seed, int order, bool trees) {
    GameObject* layer = Layer(world, root, name, factor);
    ShapeRenderer* r = Painted(world, &layer->transform(), name, order);
    // `camera.x * factor` is the layer coordinate of the view's centre at the start, so the row
    // covers the opening view even when the camera begins outside the level's range.
    const float left = std::min(LayerCoordinate(minX, camera.x, factor), camera.x * factor) - kHalfView - 6;
    const float right = std::max(LayerCoordinate(maxX, camera.x, factor), camera.x * factor) + kHalfView + 6;
    const float base = LayerCoordinate(apparentBase, camera.y, factor);
    // The block's top edge lies on `base` and it reaches 30 units down, filling the gaps below and
    // between the hills.
    r->Add(Shape::Rect({(left + right) * 0.5f, base - 15}, {right - left + 20, 30}, colour));
    const Color treeColour = Shade(colour, 0.85f), trunk = Shade(colour, 0.6f);
    int i = 0;
    for (float x = left; x < right; x += 5 + 4 * trackArt::Noise(seed, i), ++i) {
        const float w = 7 + 6 * trackArt::Noise(seed + 1, i);
        const float h = height * (0.6f + 0.6f * trackArt::Noise(seed + 2, i));
        // The ellipse is centred on `base` with twice the height, so just its upper half rises
        // above the block.
        r->Add(Shape::Ellipse({x, base}, {w, h * 2}, i % 2 ? colour : Shade(colour, 0.96f)));
        r->Add(Shape::Ellipse({x - w * 0.15f, base + h * 0.75f}, {w * 0.35f, h * 0.2f}, Alpha(palette::kWhite, 0.08f)));
        if (trees && trackArt::Noise(seed + 3, i) < 0.55f) {
            const float tx = x + (trackArt::Noise(seed + 4, i) - 0.5f) * w * 0.4f;
            const float dx = (tx - x) / (w * 0.5f);
            // Solves the hill's ellipse for its height at `tx`, then sinks the trunk by 0.15. At
            // dx = 0.4 the surface is at about 0.92 of h.
            const float ty = base + h * std::sqrt(std::max(0.f, 1 - dx * dx)) - 0.15f;
            r->Add(Shape::Rect({tx, ty + 0.35f}, {0.18f, 0.7f}, trunk));
            r->Add(Shape::Circle({tx, ty + 1.0f}, 0.55f, treeColour));
            r->Add(Shape::Circle({tx - 0.25f, ty + 0.8f}, 0.38f, treeColour));
        }
    }
}

// What the scenery spans: the map and the track, the elements runners meet; a decoration far
// off stretches nothing. At most kMaxSceneryWidth, around where the camera starts.
void ScenerySpan(const LevelData& level, float startX, float& minX, float& maxX) {
    minX = 0;
    maxX = std::max(0.f, level.size.x);
    for (const LevelElement& e : level.elements) {
        if (e.kind == ElementKind::Decoration) continue;
        minX = std::min(minX, e.position.x - e.size.x * 0.5f);
        maxX = std::max(maxX, e.position.x + e.size.x * 0.5f);
        for (Vector2 p : e.points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    }
    if (maxX - minX <= kMaxSceneryWidth) return;
    Log::Info(level.source + ": the track is " + std::to_string(static_cast<long long>(maxX - minX)) +
              " units wide; its scenery covers the " + std::to_string(static_cast<int>(kMaxSceneryWidth)) +
              " around the start");
    const float centre = std::clamp(startX, minX + kMaxSceneryWidth * 0.5f, maxX - kMaxSceneryWidth * 0.5f);
    minX = centre - kMaxSceneryWidth * 0.5f;
    maxX = centre + kMaxSceneryWidth * 0.5f;
}

} // namespace

GameObject* BuildBackdrop(World& world, const LevelData& level, const Theme& theme, Vector2 cameraStart) {
    GameObject* root = world.CreateObject("Backdrop");
    root->SetLayer(layers::kArt);
    float minX = 0, maxX = 0;
    ScenerySpan(level, cameraStart.x, minX, maxX);
    Color top = theme.skyTop, bottom = theme.skyBottom;
    if (level.settings.background) {
        top = *level.settings.background;
        top.a = 1;
        bottom = palette::Lighten(top, 0.5f);
    }
    Transform* r = &root->transform();
    Sky(world, r, theme, top, bottom);
    Clouds(world, r, theme, cameraStart, minX, maxX);
    Hills(world, r, "Far hills", 0.12f, theme.farHills, cameraStart.y - 3.2f, 3.2f, cameraStart, minX, maxX, 31, kSkyOrder + 10, false);
    Hills(world, r, "Near hills", 0.3f, theme.midHills, cameraStart.y - 5.2f, 3.0f, cameraStart, minX, maxX, 41, kSkyOrder + 20, true);
    return root;
}

} // namespace mk
