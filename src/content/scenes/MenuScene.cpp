/*
 * Sets up the menu's world from code, with no level file: a small meadow is described as level
 * data and passed to the same backdrop and track builders that real levels use. The hero's stage
 * is placed on that ground afterwards, all of it measured from the shared ground height. The
 * service objects are created separately and do not depend on the scenery.
 */
#include "content/scenes/MenuScene.h"

#include <string>
#include <utility>

#include "content/track/Backdrops.h"
#include "content/scenes/MenuSceneHero.h"
#include "content/art/Palette.h"
#include "content/maneken/Skins.h"
#include "content/art/Themes.h"
#include "content/track/TrackBuilder.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "level/LevelFile.h"
#include "play/race/PlayersLevel.h"
#include "play/track/PhysicsLayers.h"
#include "services/AdMobScropt.h"
#include "services/AnalitycsInit.h"

namespace mk {
namespace {

// World height of the meadow's surface. The ground block, the decorations and the hero's stage are
// all placed from it, so changing it moves them together.
constexpr float kGroundTop = -4.5f;
constexpr float kHeroX = -6.7f;
constexpr float kPodiumHeight = 0.55f;

LevelElement Ground(Vector2 centre, Vector2 size) {
    LevelElement e;
    e.kind = ElementKind::Ground;
    e.position = centre;
    e.size = size;
    return e;
}

// A decoration standing on the ground at x.
LevelElement Decoration(int id, const std::string& style, float x, Vector2 size, bool front = false) {
    LevelElement e;
    e.id = id;
    e.kind = ElementKind::Decoration;
    e.style = style;
    // Positions are centres, so half the height lifts the foot onto the ground: a tree 5.4 high is
    // centred at -4.5 + 2.7 = -1.8.
    e.position = {x, kGroundTop + size.y * 0.5f};
    e.size = size;
    e.front = front;
    return e;
}

// Fills in just the fields set here and leaves the rest of LevelData at its defaults. The source
// name "menu" stands where a file path would be, for messages about this level.
LevelData Meadow() {
    LevelData level;
    level.source = "menu";
    level.tileSize = 32;
    level.size = {44, 14};
    // The block is 6 high and centred 3 below the surface, so it spans -10.5 to -4.5. At 48 wide
    // it is 4 wider than the level.
    level.elements.push_back(Ground({0, kGroundTop - 3}, {48, 6}));
    // Counts up so that each decoration has its own id, 1 to 8 in the order they are added.
    int id = 1;
    level.elements.push_back(Decoration(id++, "tree", -13.2f, {3.2f, 5.4f}));
    level.elements.push_back(Decoration(id++, "bush", -10.4f, {2.2f, 1.3f}));
    level.elements.push_back(Decoration(id++, "flower", -3.6f, {0.8f, 0.9f}, true));
    level.elements.push_back(Decoration(id++, "fence", 1.5f, {4.5f, 1.2f}));
    level.elements.push_back(Decoration(id++, "pine", 12.8f, {2.6f, 5.2f}));
    level.elements.push_back(Decoration(id++, "bush", 9.8f, {2.0f, 1.2f}));
    level.elements.push_back(Decoration(id++, "flower", 6.4f, {0.8f, 0.9f}, true));
    level.elements.push_back(Decoration(id++, "mushroom", -8.9f, {0.9f, 0.8f}, true));
    return level;
}

void BuildPodium(World& world, GameObject* parent) {
    GameObject* podium = world.CreateObject("podium", &parent->transform());
    auto* r = podium->AddComponent<ShapeRenderer>();
    r->sortingOrder = 8;
    const Color side = palette::Hex(0x5B3FD0), top = palette::Hex(0x8B6CFF), rim = palette::Hex(0xB7A3FF);
    // Shapes are added from back to front: the soft shadow, the side wall, its rounded foot and
    // last the lit top. The two 3.2-wide ellipses match the wall's width, which makes the flat
    // shapes read as a cylinder.
    r->Add(Shape::Ellipse({0, 0.02f}, {3.6f, 0.9f}, palette::Hex(0x000000, 0.22f)));
    r->Add(Shape::Rect({0, kPodiumHeight * 0.5f}, {3.2f, kPodiumHeight}, side));
    r->Add(Shape::Ellipse({0, 0.02f}, {3.2f, 0.7f}, side));
    r->Add(Shape::Ellipse({0, kPodiumHeight}, {3.2f, 0.7f}, top).WithOutline(rim, 0.05f));
}

} // namespace

void BuildMenuServices(World& world) {
    world.CreateObject("AdMobScropt")->AddComponent<AdMobScropt>();
    auto* roster = world.CreateObject("PlayersLevel")->AddComponent<PlayersLevel>();
    // The roster receives the templates here, when the menu is built, ready for the races that
    // follow.
    roster->manekens = Skins::Templates();
    world.CreateObject("AnalitycsInit")->AddComponent<AnalitycsInit>();
}

void BuildMenuWorld(World& world) {
    const Theme& theme = Themes::Default();
    const LevelData meadow = Meadow();
    // The camera and the backdrop both use this point, so the scenery is laid out around what the
    // camera sees.
    const Vector2 cameraAt{0, 0};

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition(Vector3{cameraAt.x, cameraAt.y, -15});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = theme.skyBottom;
    camera->cullingMask = layers::kSceneCameraMask;

    BuildBackdrop(world, meadow, theme, cameraAt);
    BuildTrack(world, meadow, theme);

    GameObject* stage = world.CreateObject("heroStage");
    // The stage's origin is on the ground, so the podium and the hero use heights relative to it.
    stage->transform().SetPosition(Vector3{kHeroX, kGroundTop, 0});
    BuildPodium(world, stage);
    GameObject* hero = world.CreateObject("hero", &stage->transform());
    // Puts the hero on the podium's top, at world height -4.5 + 0.55 = -3.95. The figure itself is
    // built by MenuHero when it starts.
    hero->transform().SetLocalPosition(Vector3{0, kPodiumHeight, 0});
    hero->AddComponent<MenuHero>();
}

} // namespace mk
