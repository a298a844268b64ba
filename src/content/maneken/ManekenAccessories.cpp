// The extras of the skins, each a few shapes fixed to a joint of the mannequin.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "content/maneken/ManekenModel.h"
#include "content/art/Palette.h"

namespace mk {
namespace {

using palette::Hex;
using palette::Shade;

constexpr float kPi = std::numbers::pi_v<float>;

// The part of an ellipse between two angles (radians, counter-clockwise from +x), closed by
// its chord: convex, so the painter fills it in one go.
Shape Arc(Vector2 center, Vector2 radii, float from, float to, Color c) {
    std::vector<Vector2> points;
    constexpr int kSteps = 14;
    // Both ends are included, giving 15 points; the polygon's closing edge is then the chord. A
    // half turn steps by about 13 degrees.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / kSteps;
        points.push_back({center.x + std::cos(a) * radii.x, center.y + std::sin(a) * radii.y});
    }
    return Shape::Polygon(std::move(points), c);
}

Shape Tri(Vector2 a, Vector2 b, Vector2 c, Color color) { return Shape::Polygon({a, b, c}, color); }

// A four-pointed sparkle as two thin diamonds.
void Sparkle(std::vector<Shape>& out, Vector2 at, float size, Color c) {
    // Each diamond is convex, while one outline round the whole star would not be. Size 0.05 gives
    // points 0.05 long on a waist 0.014 to each side.
    out.push_back(Shape::Polygon({{at.x, at.y + size}, {at.x + size * 0.28f, at.y}, {at.x, at.y - size}, {at.x - size * 0.28f, at.y}}, c));
    out.push_back(Shape::Polygon({{at.x + size, at.y}, {at.x, at.y + size * 0.28f}, {at.x - size, at.y}, {at.x, at.y - size * 0.28f}}, c));
}

// Works on its own copy of the shape, so the caller's is untouched. Used for the parts that form a
// silhouette; small details laid on top mostly go without an outline.
Shape Lined(Shape s, const ManekenLook& look) {
    s.WithOutline(look.outline, maneken::kOutline);
    return s;
}

// Head frame: the head is an ellipse centred at (0, 0.19), 0.34 wide and 0.37 tall.
constexpr Vector2 kHeadCentre{0, 0.19f};
// Half the head's width and height, in the form Arc takes.
constexpr Vector2 kHeadRadii{0.17f, 0.185f};

// Positions here are in the head joint's frame, with +x toward the face, so the brim sits at
// positive x. The dome tops out at 0.26 + 0.145 = 0.405, which is where the button is centred;
// change one and the other has to follow. The band comes after dome and brim to cover the line
// where they meet.
void Cap(ManekenFigure& rig, const ManekenLook& look) {
    rig.Add(Joint::Head, drawOrder::kHat,
                {Lined(Arc({0, 0.26f}, {0.185f, 0.145f}, 0, kPi, look.accent), look),
                 Lined(Shape::RoundedRect({0.2f, 0.268f}, {0.2f, 0.045f}, 0.022f, Shade(look.accent, 0.85f)), look),
                 Shape::Rect({-0.0f, 0.275f}, {0.36f, 0.03f}, look.accent2),
                 Shape::Circle({0, 0.405f}, 0.022f, look.accent2)});
}

// Needs two layers: the tails go behind the figure and the band over the head. The tails' roots at
// x = -0.15 lie under the band, which spans -0.18 to 0.18, so no loose ends show.
void Headband(ManekenFigure& rig, const ManekenLook& look) {
    rig.Add(Joint::Head, drawOrder::kBack,
                {Lined(Tri({-0.15f, 0.3f}, {-0.4f, 0.36f}, {-0.36f, 0.27f}, Shade(look.accent, 0.9f)), look),
                 Lined(Tri({-0.15f, 0.27f}, {-0.36f, 0.18f}, {-0.3f, 0.13f}, Shade(look.accent, 0.8f)), look)});
    rig.Add(Joint::Head, drawOrder::kHat,
                {Lined(Shape::RoundedRect({0, 0.29f}, {0.36f, 0.065f}, 0.03f, look.accent), look)});
}

void NinjaMask(ManekenFigure& rig, const ManekenLook& look) {
    // The eyes look out through a slit of skin.
    rig.Add(Joint::Head, drawOrder::kHeadWear,
                {Shape::RoundedRect({0.06f, 0.205f}, {0.24f, 0.12f}, 0.05f, look.accent2)});
    // The arc is the lower part of the head's own ellipse, cut 0.27 radians below its middle on
    // both sides. Its chord lies at 0.19 - 0.185 * sin(0.27), about 0.141, just under the slit's
    // lower edge at 0.145, so the mask does not cover the slit.
    rig.Add(Joint::Head, drawOrder::kHat,
                {Arc(kHeadCentre, kHeadRadii, -kPi + 0.27f, -0.27f, Shade(look.head, 0.82f)),
                 Shape::Polyline({{0.14f, 0.13f}, {0.02f, 0.1f}}, 0.012f, Shade(look.head, 0.7f))});
}

void Antenna(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> wear;
    wear.push_back(Shape::Capsule({-0.03f, 0.36f}, {-0.06f, 0.5f}, 0.016f, Shade(look.joints, 0.8f)));
    // Follows the stalk in the list, so the ball covers the stalk's tip: the tip is at 0.5 and the
    // ball reaches down to 0.482.
    wear.push_back(Lined(Shape::Circle({-0.06f, 0.52f}, 0.038f, look.accent2), look));
    wear.push_back(Shape::Circle({-0.07f, 0.53f}, 0.012f, palette::kWhite));
    // Spans x from -0.045 to 0.185, a little past the face's edge at 0.17, and goes in before the
    // two white eyes that lie on it.
    wear.push_back(Lined(Shape::RoundedRect({0.07f, 0.205f}, {0.23f, 0.12f}, 0.055f, look.accent), look));
    wear.push_back(Shape::Circle({0.04f, 0.205f}, 0.022f, palette::kWhite));
    wear.push_back(Shape::Circle({0.115f, 0.205f}, 0.025f, palette::kWhite));
    wear.push_back(Lined(Shape::Circle({-0.17f, 0.2f}, 0.04f, Shade(look.joints, 0.9f)), look));
    rig.Add(Joint::Head, drawOrder::kHat, std::move(wear));
}

void Bandana(ManekenFigure& rig, const ManekenLook& look) {
    rig.Add(Joint::Head, drawOrder::kBack,
                {Lined(Tri({-0.14f, 0.31f}, {-0.3f, 0.24f}, {-0.26f, 0.16f}, Shade(look.accent, 0.85f)), look)});
    std::vector<Shape> wear;
    // Runs 0.05 radians past a half turn at each end, so its straight edge lies slightly below the
    // ellipse's middle, at about 0.2425. The accent2 line added later runs along that edge.
    wear.push_back(Lined(Arc({0, 0.25f}, {0.18f, 0.15f}, -0.05f, kPi + 0.05f, look.accent), look));
    // Each dot lies inside the arc with room for its 0.016 radius; one moved outward would stick
    // out over the outline.
    for (Vector2 dot : {Vector2{-0.08f, 0.33f}, Vector2{0.03f, 0.35f}, Vector2{0.1f, 0.3f}, Vector2{-0.12f, 0.27f}})
        wear.push_back(Shape::Circle(dot, 0.016f, palette::kWhite));
    wear.push_back(Shape::Polyline({{-0.16f, 0.27f}, {0.15f, 0.24f}}, 0.016f, look.accent2));
    wear.push_back(Shape::Ellipse({0.095f, 0.2f}, {0.1f, 0.11f}, look.accent2));
    rig.Add(Joint::Head, drawOrder::kHat, std::move(wear));
}

void Helmet(ManekenFigure& rig, const ManekenLook& look) {
    // The collar is fixed to the spine and the glass to the head, so a tilting head turns the
    // glass while the collar stays with the torso.
    rig.Add(Joint::Spine, drawOrder::kTorsoWear,
                {Lined(Shape::RoundedRect({0, 0.47f}, {0.3f, 0.08f}, 0.04f, look.accent), look)});
    // Drawn over the head in a see-through colour, so the face still shows. At 0.5 across it
    // leaves a gap round the head's 0.34 by 0.37. It takes a pale outline of its own in place of
    // Lined's.
    Shape glass = Shape::Ellipse({0.01f, 0.2f}, {0.5f, 0.5f}, palette::Hex(0xCFEFFF, 0.28f));
    glass.WithOutline(palette::Hex(0xFFFFFF, 0.85f), 0.02f);
    rig.Add(Joint::Head, drawOrder::kHat,
                {glass, Shape::Ellipse({0.1f, 0.33f}, {0.1f, 0.05f}, palette::Hex(0xFFFFFF, 0.7f)).Rotated(-30)});
}

void WizardHat(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> hat;
    // The brim is added after the cone and hides its foot, since both sit at y = 0.32. The tip is
    // at x = -0.1, so the hat leans backward.
    hat.push_back(Lined(Tri({-0.17f, 0.32f}, {0.17f, 0.32f}, {-0.1f, 0.8f}, look.accent), look));
    hat.push_back(Lined(Shape::Ellipse({0, 0.32f}, {0.54f, 0.09f}, Shade(look.accent, 0.85f)), look));
    hat.push_back(Shape::RoundedRect({-0.01f, 0.36f}, {0.3f, 0.05f}, 0.02f, look.accent2));
    Sparkle(hat, {-0.02f, 0.52f}, 0.05f, look.accent2);
    // The cone narrows upward: at y = 0.66 it runs from about -0.12 to -0.02, and this sparkle
    // from -0.11 to -0.05. A larger one, or one centred on x = 0, would leave the hat.
    Sparkle(hat, {-0.08f, 0.66f}, 0.03f, look.accent2);
    rig.Add(Joint::Head, drawOrder::kHat, std::move(hat));
}

void Mohawk(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> crest;
    // Feet of the spikes from the back of the head to the front, following its curve.
    const float spikes[5][2] = {{-0.15f, 0.26f}, {-0.09f, 0.33f}, {-0.02f, 0.36f}, {0.05f, 0.35f}, {0.11f, 0.32f}};
    for (int i = 0; i < 5; ++i) {
        const float x = spikes[i][0], y = spikes[i][1];
        // Even spikes take accent2 and odd ones accent, so both ends match. Feet are 0.09 wide but
        // at most 0.07 apart, so each spike overlaps the one behind it.
        const Color c = i % 2 ? look.accent : look.accent2;
        crest.push_back(Lined(Tri({x - 0.045f, y - 0.02f}, {x + 0.045f, y}, {x - 0.05f, y + 0.16f}, c), look));
    }
    rig.Add(Joint::Head, drawOrder::kHat, std::move(crest));
}

void Scarf(ManekenFigure& rig, const ManekenLook& look) {
    // The tail's root, x = -0.08 and y from 0.38 to 0.45, falls wholly under the wrap added below,
    // which covers y from 0.38 to 0.48. Hanging both on the spine keeps them together when the
    // head turns.
    rig.Add(Joint::Spine, drawOrder::kBack,
                {Lined(Shape::Polygon({{-0.08f, 0.45f}, {-0.4f, 0.4f}, {-0.38f, 0.3f}, {-0.08f, 0.38f}}, Shade(look.accent, 0.9f)), look),
                 Shape::Rect({-0.3f, 0.36f}, {0.04f, 0.08f}, look.accent2)});
    rig.Add(Joint::Spine, drawOrder::kTorsoWear,
                {Lined(Shape::RoundedRect({0, 0.43f}, {0.34f, 0.1f}, 0.05f, look.accent), look),
                 Shape::Rect({0.06f, 0.43f}, {0.05f, 0.1f}, look.accent2)});
}

void FlameHair(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> fire;
    // Each row is the foot's x and y, then the tongue's height.
    const float tongues[4][3] = {{-0.14f, 0.3f, 0.2f}, {-0.06f, 0.35f, 0.26f}, {0.03f, 0.35f, 0.22f}, {0.1f, 0.31f, 0.15f}};
    for (const auto& t : tongues) {
        // The outer flame goes in before its inner one, which would otherwise be hidden. For the
        // first row the outer tip is at (-0.23, 0.5) and the inner, at 0.6 of the height, at
        // (-0.19, 0.42).
        fire.push_back(Tri({t[0] - 0.06f, t[1] - 0.04f}, {t[0] + 0.06f, t[1] - 0.02f}, {t[0] - 0.09f, t[1] + t[2]}, look.accent));
        fire.push_back(Tri({t[0] - 0.03f, t[1] - 0.02f}, {t[0] + 0.03f, t[1] - 0.01f}, {t[0] - 0.05f, t[1] + t[2] * 0.6f}, look.accent2));
    }
    rig.Add(Joint::Head, drawOrder::kHat, std::move(fire));
}

void Crown(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> crown;
    // The crown is gold on every skin; only its outline follows the look.
    const Color gold = Hex(0xFFD23F);
    crown.push_back(Lined(Tri({-0.14f, 0.33f}, {-0.06f, 0.33f}, {-0.13f, 0.47f}, gold), look));
    crown.push_back(Lined(Tri({-0.05f, 0.33f}, {0.05f, 0.33f}, {0.0f, 0.5f}, gold), look));
    crown.push_back(Lined(Tri({0.06f, 0.33f}, {0.14f, 0.33f}, {0.13f, 0.47f}, gold), look));
    // After the three points, so the band, from 0.3 to 0.38, hides their feet at 0.33; the jewels
    // follow to lie on the band.
    crown.push_back(Lined(Shape::RoundedRect({0, 0.34f}, {0.3f, 0.08f}, 0.02f, gold), look));
    crown.push_back(Shape::Circle({0, 0.34f}, 0.025f, Hex(0xE63946)));
    crown.push_back(Shape::Circle({-0.09f, 0.34f}, 0.016f, Hex(0x3FA7FF)));
    crown.push_back(Shape::Circle({0.09f, 0.34f}, 0.016f, Hex(0x3FD07F)));
    rig.Add(Joint::Head, drawOrder::kHat, std::move(crown));
}

void Cape(ManekenFigure& rig, const ManekenLook& look) {
    // Negative y reaches below the spine joint, so the cape hangs past the hips while its hem
    // swings back to x = -0.46. The second polygon is a fold inside the first and has no outline.
    rig.Add(Joint::Spine, drawOrder::kBack,
                {Lined(Shape::Polygon({{0.04f, 0.46f}, {-0.14f, 0.46f}, {-0.46f, -0.36f}, {-0.06f, -0.4f}}, look.accent), look),
                 Shape::Polygon({{-0.1f, 0.4f}, {-0.16f, 0.4f}, {-0.4f, -0.3f}, {-0.3f, -0.32f}}, Shade(look.accent, 0.82f))});
    // On the torso's front layer, where the cape itself is hidden. It overlaps the cape's front
    // corner at (0.04, 0.46), which makes the two look joined.
    rig.Add(Joint::Spine, drawOrder::kTorsoWear, {Lined(Shape::Circle({0.05f, 0.43f}, 0.04f, look.accent2), look)});
}

void Belt(ManekenFigure& rig, const ManekenLook& look) {
    // Fixed to the hips, so it does not turn with the spine. The buckle is 0.01 taller than the
    // strap and ends at x = 0.1575, inside the strap's front end at 0.165.
    rig.Add(Joint::Hips, drawOrder::kTorsoWear,
                {Lined(Shape::RoundedRect({0, 0.075f}, {0.33f, 0.065f}, 0.03f, look.accent), look),
                 Lined(Shape::RoundedRect({0.12f, 0.075f}, {0.075f, 0.075f}, 0.012f, look.accent2), look)});
}

void Stripes(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> stripes;
    // Spaced 0.08 apart and 0.045 high, which leaves 0.035 of torso between stripes.
    for (float y : {0.15f, 0.23f, 0.31f})
        stripes.push_back(Shape::RoundedRect({0, y}, {0.27f, 0.045f}, 0.022f, look.accent2));
    rig.Add(Joint::Spine, drawOrder::kTorsoWear, std::move(stripes));
}

void Star(ManekenFigure& rig, const ManekenLook& look) {
    std::vector<Shape> badge;
    // Radius 0.065 against a sparkle of 0.06, so a thin rim of the disc stays visible beyond the
    // points.
    badge.push_back(Shape::Circle({0.06f, 0.27f}, 0.065f, Shade(look.accent2, 0.8f)));
    Sparkle(badge, {0.06f, 0.27f}, 0.06f, look.accent2);
    rig.Add(Joint::Spine, drawOrder::kTorsoWear, std::move(badge));
}

void Backpack(ManekenFigure& rig, const ManekenLook& look) {
    rig.Add(Joint::Spine, drawOrder::kBack,
                {Lined(Shape::RoundedRect({-0.2f, 0.23f}, {0.16f, 0.34f}, 0.06f, look.accent), look),
                 Shape::RoundedRect({-0.2f, 0.3f}, {0.1f, 0.05f}, 0.02f, look.accent2),
                 Shape::RoundedRect({-0.2f, 0.14f}, {0.1f, 0.05f}, 0.02f, look.accent2)});
    // The strap crosses the chest on the front layer while the pack is behind. It starts at
    // (-0.12, 0.4), the pack's upper front corner, so moving or resizing the pack means moving
    // this point too.
    rig.Add(Joint::Spine, drawOrder::kTorsoWear,
                {Shape::Polyline({{-0.12f, 0.4f}, {0.08f, 0.2f}}, 0.025f, Shade(look.accent, 0.75f))});
}

} // namespace

// Adds one accessory's shapes to the rig. With no default case, a value that has no case here adds
// nothing, and compilers that check enum switches can point out a new accessory left out.
void AddAccessory(ManekenFigure& rig, const ManekenLook& look, Accessory accessory) {
    switch (accessory) {
        case Accessory::Cap: return Cap(rig, look);
        case Accessory::Headband: return Headband(rig, look);
        case Accessory::NinjaMask: return NinjaMask(rig, look);
        case Accessory::Antenna: return Antenna(rig, look);
        case Accessory::Bandana: return Bandana(rig, look);
        case Accessory::Helmet: return Helmet(rig, look);
        case Accessory::WizardHat: return WizardHat(rig, look);
        case Accessory::Mohawk: return Mohawk(rig, look);
        case Accessory::Scarf: return Scarf(rig, look);
        case Accessory::FlameHair: return FlameHair(rig, look);
        case Accessory::Crown: return Crown(rig, look);
        case Accessory::Cape: return Cape(rig, look);
        case Accessory::Belt: return Belt(rig, look);
        case Accessory::Stripes: return Stripes(rig, look);
        case Accessory::Star: return Star(rig, look);
        case Accessory::Backpack: return Backpack(rig, look);
    }
}

} // namespace mk
