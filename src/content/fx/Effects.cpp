/*
 * Assembles the name tag, the victory bursts and the runner's dust from components and wires their
 * references to each other. Name tag and bursts are offered as templates held in one Library, made
 * on first use and shared by all callers; dust is built directly under the parent it is given.
 */
#include "content/fx/Effects.h"

#include <array>
#include <memory>

#include "content/fx/DustTrail.h"
#include "content/fx/NameTagArrow.h"
#include "content/art/Palette.h"
#include "content/fx/WinBurst.h"
#include "platform/World.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Widgets.h"
#include "play/race/CanvasName.h"
#include "play/race/RunnerColors.h"

namespace mk::effects {
namespace {

// Above everything on the track and in front of the runners.
constexpr int kEffectOrder = 60;
// Well below kEffectOrder, so bursts cover the dust.
constexpr int kDustOrder = 9;

// The root carries the canvas and the following logic; the label and the arrow are its children.
// At 100 pixels per unit the 340 by 190 frame measures 3.4 by 1.9 world units.
GameObject* BuildNameTag(World& world) {
    GameObject* root = world.CreateObject("arrowPlayer");
    auto* frame = root->AddComponent<RectTransform>();
    frame->Place({0.5f, 0.5f}, {0, 0}, {340, 190});
    // With the pivot at the bottom centre, the tag's position is its lower edge, and the offset
    // below lifts that edge 1.3 units over the runner.
    frame->pivot = {0.5f, 0};
    auto* canvas = root->AddComponent<Canvas>();
    canvas->worldSpace = true;
    canvas->pixelsPerUnit = 100;

    GameObject* label = world.CreateObject("textName", &root->transform());
    label->AddComponent<RectTransform>()->Place({0.5f, 1}, {0, -42}, {340, 72});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 42;
    text->bold = true;
    text->shadow = true;
    // Without wrapping, a long name shrinks to stay on one line within the 340 pixels.
    text->wrap = false;
    text->shrinkToFit = true;
    text->color = RunnerColors::kPlayer;

    GameObject* arrow = world.CreateObject("arrow", &root->transform());
    auto* arrowRect = arrow->AddComponent<RectTransform>();
    // The height 34 equals NameTagArrow's restY, which overwrites it every frame; change both
    // together.
    arrowRect->Place({0.5f, 0}, {0, 34}, {66, 56});
    auto* rim = arrow->AddComponent<Image>();
    rim->sprite = "arrow";
    rim->color = palette::kWhite;
    // The same sprite, smaller, on top of the white one: 46 against 66 pixels wide leaves a 10
    // pixel rim on either side. As a child it bounces along with the arrow.
    GameObject* fillObject = world.CreateObject("arrowFill", &arrow->transform());
    fillObject->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 3}, {46, 38});
    auto* fill = fillObject->AddComponent<Image>();
    fill->sprite = "arrow";
    fill->color = RunnerColors::kPlayer;

    auto* tag = root->AddComponent<CanvasName>();
    tag->textName = text;
    tag->arrow = arrow;
    tag->offset = Vector3{0, 1.3f, 0};
    // Close behind the runner: at the component's own 0.02 a frame the arrow would trail
    // several units behind a running runner.
    tag->smoothSpeed = 0.3f;

    auto* bob = arrow->AddComponent<NameTagArrow>();
    bob->tag = tag;
    bob->rect = arrowRect;
    // Only the inner image is handed over, so the rim stays white when the fill takes the text's
    // colour.
    bob->fill = fill;
    return root;
}

// Style and seed are set here because WinBurst::Start creates its particles from them. With a
// fixed seed, bursts of one style start out alike.
GameObject* BuildBurst(World& world, WinBurst::Style style, std::uint32_t seed) {
    GameObject* root = world.CreateObject("winExplosion");
    auto* renderer = root->AddComponent<ShapeRenderer>();
    renderer->sortingOrder = kEffectOrder;
    auto* burst = root->AddComponent<WinBurst>();
    burst->renderer = renderer;
    burst->style = style;
    burst->seed = seed;
    return root;
}

struct Library {
    ObjectTemplate nameTag{"arrowPlayer", BuildNameTag};
    // The names are the keys WinExplosion looks up, and the first entry is the default.
    std::array<ObjectTemplate, 3> bursts{
        ObjectTemplate{"confetti", [](World& w) { return BuildBurst(w, WinBurst::Style::Confetti, 0xC0FFEEu); }},
        ObjectTemplate{"stars", [](World& w) { return BuildBurst(w, WinBurst::Style::Stars, 0x5EEDu); }},
        ObjectTemplate{"fireworks", [](World& w) { return BuildBurst(w, WinBurst::Style::Fireworks, 0xF12Eu); }},
    };
};

// The static is built on the first call and lives until the program ends, so pointers and
// references into it stay valid for callers.
Library& Get() {
    static Library library;
    return library;
}

} // namespace

const ObjectTemplate& NameTag() { return Get().nameTag; }

// Names are compared exactly, so "Stars" finds nothing while "stars" does.
const ObjectTemplate* WinExplosion(std::string_view name) {
    if (name.empty()) return &DefaultWinExplosion();
    for (const ObjectTemplate& t : Get().bursts)
        if (t.Name() == name) return &t;
    return nullptr;
}

const ObjectTemplate& DefaultWinExplosion() { return Get().bursts[0]; }

std::vector<std::string> WinExplosionNames() {
    std::vector<std::string> names;
    for (const ObjectTemplate& t : Get().bursts) names.push_back(t.Name());
    return names;
}

GameObject* BuildDust(World& world, Transform* parent, Vector3 localPosition) {
    GameObject* dust = world.CreateObject("goSmoke", parent);
    // A parent is optional; with one, the dust joins its layer.
    if (parent) dust->SetLayer(parent->gameObject().GetLayer());
    dust->transform().SetLocalPosition(localPosition);
    auto* renderer = dust->AddComponent<ShapeRenderer>();
    renderer->sortingOrder = kDustOrder;
    auto* trail = dust->AddComponent<DustTrail>();
    trail->renderer = renderer;
    // Hidden as the last step, once the renderer is wired to the trail.
    dust->SetActive(false);
    return dust;
}

} // namespace mk::effects
