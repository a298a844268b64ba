/*
 * Turns a level's element list into live objects under one "Track" root, giving an element's
 * object its layer and, as its kind requires, a collider, a marker component and shapes.
 * BuildTrack first finds the lowest point of the level, because ground and wall art needs it, then
 * sends the elements one by one through a switch to the method for their kind. Those methods share
 * the Builder's state: the root they parent to, the result they fill in and the map of teleports.
 * Teleports are finished in a second pass, since an exit may come later in the list than the
 * teleport that names it.
 */
#include "content/track/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "content/track/Decorations.h"
#include "content/art/Palette.h"
#include "play/track/PhysicsLayers.h"
#include "content/track/PortalSwirl.h"
#include "content/maneken/RunnerTemplate.h"
#include "content/track/SpringPad.h"
#include "play/track/SwingMotion.h"
#include "content/track/TrackArt.h"
#include "content/track/WaterWaves.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ShapeRenderer.h"
#include "play/race/Finish.h"
#include "play/race/LevelManager.h"
#include "play/track/TrackMarkers.h"

namespace mk {
namespace {

using palette::Hex;

// Handed out to groups of linked teleports in order; a seventh group starts again at the first
// colour.
constexpr Color kPortalColours[] = {Hex(0xB06CFF), Hex(0x3FD0FF), Hex(0xFF8C42), Hex(0x7CFF4F), Hex(0xFF4D6D), Hex(0xFFD23F)};

// The state of one build. `out.root` and `bottom` must be set before the first element is placed.
// The level and theme are held by reference and must outlive the builder.
struct Builder {
    World& world;
    const LevelData& level;
    const Theme& theme;
    TrackBuild out;
    // Markers by element id, filled while elements are placed and read once all of them exist.
    std::map<int, Teleport*> teleports;
    // Unknown style names already logged, so a style used by many decorations gives one error.
    std::set<std::string> reportedStyles;
    // The lowest y in the level. It starts at 0, so a level lying wholly above 0 still has its
    // bottom at 0.
    float bottom = 0;

    std::string NameOf(const LevelElement& e) const { return e.name.empty() ? KindName(e.kind) : e.name; }

    // The element's object at its place; rectangles and circles keep their turn.
    GameObject* Place(const LevelElement& e, int layer, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(NameOf(e), parent ? parent : &out.root->transform());
        o->SetLayer(layer);
        o->transform().SetPosition(Vector3{e.position.x, e.position.y, 0});
        // Polygons and polylines carry their shape in their points, so the element's rotation is
        // not applied to them.
        if (e.shape == ElementShape::Rectangle || e.shape == ElementShape::Ellipse) o->transform().SetLocalRotationZ(e.rotation);
        return o;
    }

    // The element's own shape as a collider of its object (mirrored points for mirrored objects).
    Collider2D* Shape2D(GameObject& o, const LevelElement& e, bool trigger, bool mirrored = false) {
        Collider2D* c = nullptr;
        std::vector<Vector2> points = trackArt::LocalPoints(e);
        // The mirrored object has an x scale of −1, which flips its points again. Negating them
        // first cancels that: (2, 1) is stored as (−2, 1) and lands back at (2, 1).
        if (mirrored)
            for (Vector2& p : points) p.x = -p.x;
        switch (e.shape) {
            case ElementShape::Rectangle: {
                auto* box = o.AddComponent<BoxCollider2D>();
                box->size = e.size;
                c = box;
                break;
            }
            case ElementShape::Ellipse: {
                auto* circle = o.AddComponent<CircleCollider2D>();
                // The x size is the diameter; the y size has no effect on a circle.
                circle->radius = e.size.x * 0.5f;
                c = circle;
                break;
            }
            case ElementShape::Polygon: {
                auto* polygon = o.AddComponent<PolygonCollider2D>();
                polygon->points = std::move(points);
                c = polygon;
                break;
            }
            case ElementShape::Polyline: {
                auto* edge = o.AddComponent<EdgeCollider2D>();
                edge->points = std::move(points);
                c = edge;
                break;
            }
            // A point has no area, so it gets no collider, and callers must not count on a result.
            case ElementShape::Point: return nullptr;
        }
        c->isTrigger = trigger;
        return c;
    }

    // How far down from `p` a post must reach to stand on the ground or wall below it; 0 when
    // there is none near, and the fixture hangs free.
    float PostBelow(Vector2 p) const {
        constexpr float kFarthest = 9;
        // Stands for "nothing found": the depth computed from it is far beyond kFarthest, so the
        // result becomes 0.
        float best = -1e9f;
        auto consider = [&](float top) {
            // Surfaces above the point are ignored and the highest of the rest wins. The small
            // margin lets a surface level with the point count despite rounding.
            if (top <= p.y + 0.01f) best = std::max(best, top);
        };
        auto alongEdge = [&](Vector2 a, Vector2 b) {
            // Near-vertical edges are skipped because the division below would blow up; edges that
            // do not span the point's x cannot be under it.
            if (std::fabs(b.x - a.x) < 1e-4f || p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x)) return;
            // The edge's height at the point's x: from (0, 0) to (4, 2), x = 1 gives 0.5.
            consider(a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x));
        };
        for (const LevelElement& e : level.elements) {
            if (e.kind != ElementKind::Ground && e.kind != ElementKind::Wall) continue;
            switch (e.shape) {
                case ElementShape::Rectangle:
                    // Only unturned rectangles count, as their top is flat at half the height
                    // above the centre.
                    if (e.rotation == 0 && std::fabs(p.x - e.position.x) <= e.size.x * 0.5f) consider(e.position.y + e.size.y * 0.5f);
                    break;
                case ElementShape::Ellipse: {
                    const float r = e.size.x * 0.5f, dx = p.x - e.position.x;
                    // The upper half of the circle: radius 5 at 3 from the centre gives a top 4
                    // above it.
                    if (std::fabs(dx) <= r) consider(e.position.y + std::sqrt(r * r - dx * dx));
                    break;
                }
                case ElementShape::Polygon:
                    // The modulo joins the last point to the first; a polyline, below, stays open.
                    for (std::size_t i = 0; i < e.points.size(); ++i) alongEdge(e.points[i], e.points[(i + 1) % e.points.size()]);
                    break;
                case ElementShape::Polyline:
                    for (std::size_t i = 0; i + 1 < e.points.size(); ++i) alongEdge(e.points[i], e.points[i + 1]);
                    break;
                case ElementShape::Point: break;
            }
        }
        const float depth = p.y - best;
        // A point at y = 5 over a surface at y = 2 gets a post of 3. A gap of 0.2 or less needs no
        // post, and one above 9 is too far for one.
        return depth > 0.2f && depth <= kFarthest ? depth : 0.f;
    }

    // Adds a renderer to the object; callers either draw into it at once or hand it to a component
    // that keeps it.
    ShapeRenderer* Art(GameObject& o, int order) {
        auto* r = o.AddComponent<ShapeRenderer>();
        r->sortingOrder = order;
        return r;
    }

    void Ground(const LevelElement& e) {
        GameObject* o = Place(e, layers::kGround);
        Shape2D(*o, e, false);
        trackArt::Ground(*Art(*o, trackArt::kGroundOrder), e, theme, bottom);
    }

    void Wall(const LevelElement& e) {
        GameObject* o = Place(e, layers::kWall);
        Shape2D(*o, e, false);
        trackArt::Wall(*Art(*o, trackArt::kGroundOrder), e, theme, bottom);
    }

    // The collider is a trigger, so runners pass into the water. Rectangles get their surface from
    // the WaterWaves component; other shapes are drawn once here and stay still.
    void Water(const LevelElement& e) {
        GameObject* o = Place(e, layers::kWater);
        Shape2D(*o, e, true);
        ShapeRenderer* r = Art(*o, trackArt::kWaterOrder);
        if (e.shape == ElementShape::Rectangle) {
            auto* waves = o->AddComponent<WaterWaves>();
            waves->renderer = r;
            waves->size = e.size;
            waves->color = theme.water;
            return;
        }
        const std::vector<Vector2> points = trackArt::LocalPoints(e);
        Shape pool = Shape::Polygon(points, {});
        pool.WithGradient(palette::Alpha(palette::Lighten(theme.water, 0.15f), 0.55f), palette::Alpha(palette::Shade(theme.water, 0.6f), 0.8f));
        r->Add(pool);
        // The surface: the edges that face up (the reader keeps polygons counter-clockwise).
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector2 a = points[i], b = points[(i + 1) % points.size()];
            // Counter-clockwise, the top of a polygon runs from right to left, so x must fall
            // along the edge, and by more than y changes. From (4, 2) to (0, 2.5) x falls by 4 and
            // y changes by 0.5, so the line is drawn.
            if (b.x - a.x < -0.05f && std::fabs(b.y - a.y) < std::fabs(b.x - a.x))
                r->Add(Shape::Polyline({a, b}, 0.12f, palette::Alpha(palette::Lighten(theme.water, 0.4f), 0.8f)));
        }
    }

    void Hill(const LevelElement& e) {
        GameObject* o = Place(e, layers::kHill);
        // The controller reads the run direction off the slide's x scale.
        if (e.right) {
            o->transform().SetLocalScale(Vector3{-1, 1, 1});
            o->transform().SetLocalRotationZ(-o->transform().GetLocalRotationZ());
        }
        Shape2D(*o, e, false, e.right);
        trackArt::Hill(*Art(*o, trackArt::kGroundOrder), e, theme);
    }

    void Spring(const LevelElement& e) {
        GameObject* o = Place(e, layers::kSpring);
        Shape2D(*o, e, true);
        // The pad sits on a child placed at the centre of the shape, which for a polygon can
        // differ from the object's own origin. The trigger stays on the parent.
        GameObject* art = world.CreateObject("spring art", &o->transform());
        art->SetLayer(layers::kArt);
        const Vector2 centre = trackArt::LocalCentre(e);
        art->transform().SetLocalPosition(Vector3{centre.x, centre.y, 0});
        auto* pad = art->AddComponent<SpringPad>();
        pad->renderer = Art(*art, trackArt::kFixtureOrder);
        pad->size = trackArt::LocalSize(e);
    }

    void Rope(const LevelElement& e) {
        GameObject* o = Place(e, layers::kRope);
        Shape2D(*o, e, true);
        // The `mk::` is needed: inside Builder, plain `Rope` names the method. The same holds for
        // Sling and Finish.
        o->AddComponent<mk::Rope>()->up = e.up;
        trackArt::Rope(*Art(*o, trackArt::kFixtureOrder), e);
    }

    void Sling(const LevelElement& e) {
        GameObject* o = Place(e, layers::kSling);
        Shape2D(*o, e, true);
        auto* marker = o->AddComponent<mk::Sling>();
        marker->right = e.right;
        GameObject* a = world.CreateObject("slingPont", &o->transform());
        // Set as a world position after parenting, so the two ends stay at the level's points even
        // when the sling area is turned.
        a->transform().SetPosition(Vector3{e.slingA.x, e.slingA.y, 0});
        GameObject* b = world.CreateObject("slingPont2", &o->transform());
        b->transform().SetPosition(Vector3{e.slingB.x, e.slingB.y, 0});
        marker->slingPont = &a->transform();
        marker->slingPont2 = &b->transform();
        // Drawn on a child that does not turn with a turned sling area.
        GameObject* art = world.CreateObject("sling art", &out.root->transform());
        // The object is left at the root's origin, so the level coordinates of both ends serve
        // directly as its local ones.
        art->SetLayer(layers::kArt);
        trackArt::Sling(*Art(*art, trackArt::kFixtureOrder), e.slingA, e.slingB, PostBelow(e.slingA), PostBelow(e.slingB));
    }

    // Builds a pivot that SwingMotion turns and hangs the bar from it as a child, so that chains
    // and bar move as one.
    void Swing(const LevelElement& e) {
        const Vector2 d = e.position - e.pivot;
        // A given length wins over the distance to the pivot; the element's position then sets
        // just the direction of the rest pose.
        const float length = e.swingLength > 0 ? e.swingLength : std::sqrt(d.SqrMagnitude());
        // Degrees from straight down, positive to the right: an offset of (0, −2) gives 0 and (1,
        // −1) gives 45.
        const float rest = static_cast<float>(std::atan2(d.x, -d.y) * 180.0 / std::numbers::pi);
        GameObject* pivot = world.CreateObject(NameOf(e) + " pivot", &out.root->transform());
        pivot->SetLayer(layers::kArt);
        pivot->transform().SetPosition(Vector3{e.pivot.x, e.pivot.y, 0});
        auto* motion = pivot->AddComponent<SwingMotion>();
        motion->restAngle = rest;
        motion->amplitude = e.amplitude;
        motion->period = e.period;
        motion->phase = e.phase;
        // Puts the swing in its pose for time 0 straight away, before the motion has run.
        pivot->transform().SetLocalRotationZ(motion->AngleAt(0));
        trackArt::SwingChains(*Art(*pivot, trackArt::kFixtureOrder), length);

        GameObject* swing = world.CreateObject(NameOf(e), &pivot->transform());
        swing->SetLayer(layers::kSwing);
        swing->transform().SetLocalPosition(Vector3{0, -length, 0});
        // The pivot's turn is inherited, so the rest angle is taken off. With a rotation of 0 and
        // a rest angle of 45 the bar gets −45 and is level when at rest.
        swing->transform().SetLocalRotationZ(e.rotation - rest);
        Shape2D(*swing, e, true);
        trackArt::SwingBar(*Art(*swing, trackArt::kFixtureOrder), e);
    }

    void Stair(const LevelElement& e) {
        GameObject* o = Place(e, layers::kStairHorizontal);
        Shape2D(*o, e, true);
        // One depth, measured under the element's position, serves all the posts.
        trackArt::StairHorizontal(*Art(*o, trackArt::kFixtureOrder), e, PostBelow(e.position));
    }

    // Places the trigger and registers its marker; the exit and the portal art are added by
    // LinkTeleports.
    void TeleportAt(const LevelElement& e) {
        GameObject* o = Place(e, Teleport::kLayer);
        Shape2D(*o, e, true);
        auto* marker = o->AddComponent<Teleport>();
        marker->right = e.right;
        teleports[e.id] = marker;
    }

    void Direction(const LevelElement& e) {
        GameObject* o = Place(e, ReturnEffect::kLayer);
        Shape2D(*o, e, true);
        o->AddComponent<ReturnEffect>()->right = e.right;
        trackArt::Direction(*Art(*o, trackArt::kMarkerOrder), e);
    }

    // Gets a trigger and its settings but no art, so it does not show in the race.
    void BotJump(const LevelElement& e) {
        GameObject* o = Place(e, layers::kBotJump);
        Shape2D(*o, e, true);
        auto* marker = o->AddComponent<JumpBot>();
        marker->chance = e.chance;
        marker->firstJump = e.firstJump;
        marker->twoJump = e.twoJump;
        marker->jumpwall = e.jumpwall;
        marker->right = e.right;
    }

    void FinishLine(const LevelElement& e) {
        GameObject* o = Place(e, layers::kFinish);
        Shape2D(*o, e, true);
        o->AddComponent<mk::Finish>();
        trackArt::Finish(*Art(*o, trackArt::kFinishOrder), e);
        // Every finish is built, but the first in the list is the one reported in the result.
        if (!out.finish) out.finish = o;
    }

    void Start(const LevelElement& e) {
        // The first start point wins; later ones create nothing.
        if (out.start) return;
        GameObject* o = world.CreateObject("startPosPlayer1", &out.root->transform());
        o->tag = LevelManager::kStartPoseTag;
        // Raised by a standing runner's height above the element's own y.
        o->transform().SetPosition(Vector3{e.position.x, e.position.y + runnerBody::kStandingHeight, 0});
        out.start = o;
    }

    void Training(const LevelElement& e) {
        // The object and its text come from the same element, the first of its kind.
        if (out.training) return;
        GameObject* o = Place(e, layers::kTraining);
        o->name = "train";
        out.training = o;
        out.trainingText = e.text;
    }

    void Decoration(const LevelElement& e) {
        // The insert comes last so that known and empty styles are not recorded; it reports true
        // just the first time a name goes in.
        if (!e.style.empty() && !decorations::IsStyle(e.style) && reportedStyles.insert(e.style).second)
            Log::Error(level.source + ": object " + std::to_string(e.id) + ": no decoration style \"" + e.style +
                       "\"; drawn in the theme's own style");
        GameObject* o = Place(e, layers::kArt);
        decorations::Draw(*Art(*o, e.front ? trackArt::kFrontDecorOrder : trackArt::kBackdropDecorOrder), e, theme,
                          decorations::IsStyle(e.style) ? std::string_view(e.style) : std::string_view());
    }

    void Element(const LevelElement& e) {
        switch (e.kind) {
            case ElementKind::Ground: return Ground(e);
            case ElementKind::Wall: return Wall(e);
            case ElementKind::Water: return Water(e);
            case ElementKind::Hill: return Hill(e);
            case ElementKind::Spring: return Spring(e);
            case ElementKind::Rope: return Rope(e);
            case ElementKind::Sling: return Sling(e);
            case ElementKind::Swing: return Swing(e);
            case ElementKind::StairHorizontal: return Stair(e);
            case ElementKind::Teleport: return TeleportAt(e);
            case ElementKind::DirectionMarker: return Direction(e);
            case ElementKind::JumpBot: return BotJump(e);
            case ElementKind::Finish: return FinishLine(e);
            case ElementKind::StartPoint: return Start(e);
            case ElementKind::Training: return Training(e);
            case ElementKind::Decoration: return Decoration(e);
            // Anchors create no object.
            case ElementKind::Anchor: return;
        }
    }

    // Each teleport leads to its exit; teleports joined by exits share a portal colour.
    void LinkTeleports() {
        std::map<int, int> group;
        // Follows the links up to an id that is its own parent, the group's representative. It
        // ends because links always lead from a larger id to a smaller one.
        auto find = [&](int id) {
            while (group.count(id) && group[id] != id) id = group[id];
            return id;
        };
        // Every teleport starts as a group of its own.
        for (const auto& [id, marker] : teleports) group[id] = id;
        for (const LevelElement& e : level.elements) {
            if (e.kind != ElementKind::Teleport) continue;
            const auto exit = teleports.find(e.exit);
            // An exit id that matches no teleport sets no link, and this teleport brings no other
            // into its group.
            if (exit == teleports.end()) continue;
            // The link is one-way: the way back needs the other teleport to name this one as its
            // exit.
            teleports[e.id]->exit = exit->second;
            const int a = find(e.id), b = find(e.exit);
            // The smaller representative takes over. With 5 leading to 3 and then 7 to 5, 5 goes
            // under 3, find(5) gives 3, and 7 goes under 3 as well.
            if (a != b) group[std::max(a, b)] = std::min(a, b);
        }
        std::map<int, int> colourOf;
        for (const LevelElement& e : level.elements) {
            if (e.kind != ElementKind::Teleport) continue;
            const int root = find(e.id);
            // A new group takes the number of groups known so far, 0 for the first; emplace leaves
            // a known group's number alone. Colours thus follow the order in which groups appear
            // in the level.
            const auto known = colourOf.emplace(root, static_cast<int>(colourOf.size())).first;
            const Color colour = kPortalColours[static_cast<std::size_t>(known->second) % std::size(kPortalColours)];
            GameObject& o = teleports[e.id]->gameObject();
            auto* portal = o.AddComponent<PortalSwirl>();
            portal->renderer = Art(o, trackArt::kFixtureOrder);
            const Vector2 size = trackArt::LocalSize(e);
            // Small portals are drawn at a minimum size while their trigger keeps its own: 0.5 by
            // 1 shows as 0.9 by 1.8.
            portal->size = {std::max(0.9f, size.x), std::max(1.8f, size.y)};
            portal->color = colour;
        }
    }
};

} // namespace

TrackBuild BuildTrack(World& world, const LevelData& level, const Theme& theme) {
    // The values follow the order of Builder's fields, so a new or moved field must be matched
    // here.
    Builder b{world, level, theme, {}, {}, {}, 0};
    b.out.root = world.CreateObject("Track");
    for (const LevelElement& e : level.elements) {
        // Half the height below the centre: y = 1 with a height of 6 reaches −2. Points are
        // already in level coordinates and are compared as they are.
        b.bottom = std::min(b.bottom, e.position.y - e.size.y * 0.5f);
        for (Vector2 p : e.points) b.bottom = std::min(b.bottom, p.y);
    }
    for (const LevelElement& e : level.elements) b.Element(e);
    // Must come after the loop, when every teleport's marker is registered.
    b.LinkTeleports();
    return b.out;
}

} // namespace mk
