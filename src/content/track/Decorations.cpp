/*
 * Turns a decoration element into layered vector shapes. Draw adds polygons and polylines
 * directly; for other shapes it looks the style up in kStyles, builds a Frame standing on the
 * lower edge of the art's box, and calls the style's function. Those functions place their parts
 * through Frame::At in fractions of the box, so the art stretches with the element. Shapes added
 * later cover earlier ones, so the order of the Add calls matters. Nothing here clears the
 * renderer, which lets a caller combine the art with other shapes.
 */
#include "content/track/Decorations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "content/art/Palette.h"
#include "content/track/TrackArt.h"

namespace mk::decorations {
namespace {

using palette::Alpha;
using palette::Hex;
using palette::Lighten;
using palette::Shade;
using trackArt::Lined;

constexpr float kPi = std::numbers::pi_v<float>;


// Where the art stands and how big it is; `tint` replaces its main colour when the level set one.
struct Frame {
    // Given in the object's local space, like all the shapes added from it.
    Vector2 base;  // bottom centre
    Vector2 size;
    std::optional<Color> tint;
    int id = 0;
    Color Main(Color fallback) const { return tint ? *tint : fallback; }
    // `u` runs from -0.5 at the left edge to 0.5 at the right, and `v` from 0 at the foot to 1 at
    // the top. With base {0, 0} and size {2.4, 3.4}, At(-0.2, 0.56) is {-0.48, 1.904}.
    Vector2 At(float u, float v) const { return {base.x + size.x * u, base.y + size.y * v}; }
};

void Tree(ShapeRenderer& r, const Frame& f, const Theme& t) {
    const Color leaf = f.Main(palette::Lighten(t.foliage, 0.1f)), trunk = Hex(0x8A5A34);
    const float w = f.size.x, h = f.size.y;
    // The trunk reaches up to v = 0.44 while the crown begins near 0.35, so the leaves added after
    // it hide its upper end.
    r.Add(Lined(Shape::RoundedRect(f.At(0, 0.22f), {w * 0.16f, h * 0.44f}, w * 0.05f, trunk), Shade(trunk, 0.5f)));
    const Color line = Shade(leaf, 0.55f);
    r.Add(Lined(Shape::Ellipse(f.At(-0.2f, 0.56f), {w * 0.6f, h * 0.42f}, Shade(leaf, 0.9f)), line));
    r.Add(Lined(Shape::Ellipse(f.At(0.2f, 0.58f), {w * 0.62f, h * 0.44f}, Shade(leaf, 0.95f)), line));
    // The middle ellipse comes last and keeps the full leaf colour. The darker ones behind it read
    // as depth.
    r.Add(Lined(Shape::Ellipse(f.At(0, 0.74f), {w * 0.72f, h * 0.48f}, leaf), line));
    r.Add(Shape::Ellipse(f.At(-0.12f, 0.84f), {w * 0.26f, h * 0.14f}, Alpha(palette::kWhite, 0.25f)));
}

void Pine(ShapeRenderer& r, const Frame& f, const Theme& t) {
    const Color leaf = f.Main(Hex(0x2F8F5B)), trunk = Hex(0x7A4E2D);
    const float w = f.size.x, h = f.size.y;
    r.Add(Lined(Shape::Rect(f.At(0, 0.08f), {w * 0.14f, h * 0.16f}, trunk), Shade(trunk, 0.5f)));
    const Color line = Shade(leaf, 0.55f);
    for (int i = 0; i < 3; ++i) {
        // The tiers run from v 0.14 to 0.56, 0.36 to 0.78 and 0.58 to 1.0, with half widths 0.5,
        // 0.38 and 0.26. Each one covers the tip of the tier below.
        const float y0 = 0.14f + 0.22f * static_cast<float>(i), span = 0.5f - 0.12f * static_cast<float>(i);
        r.Add(Lined(Shape::Polygon({f.At(-span, y0), f.At(span, y0), f.At(0, y0 + 0.42f)}, Shade(leaf, 0.9f + 0.05f * static_cast<float>(i))),
                    line));
        // The snow cap starts 0.24 up a tier that is 0.42 tall, where the tier's half width is
        // about 0.43 of `span`. Using 0.45 lets the cap cover the outline as well.
        if (t.name == "snow")
            r.Add(Shape::Polygon({f.At(-span * 0.45f, y0 + 0.24f), f.At(span * 0.45f, y0 + 0.24f), f.At(0, y0 + 0.42f)},
                                 Alpha(palette::kWhite, 0.9f)));
    }
}

void Bush(ShapeRenderer& r, const Frame& f, const Theme& t) {
    const Color leaf = f.Main(t.foliage), line = Shade(leaf, 0.55f);
    const float w = f.size.x, h = f.size.y;
    r.Add(Lined(Shape::Ellipse(f.At(-0.25f, 0.38f), {w * 0.55f, h * 0.76f}, Shade(leaf, 0.9f)), line));
    r.Add(Lined(Shape::Ellipse(f.At(0.25f, 0.38f), {w * 0.55f, h * 0.76f}, Shade(leaf, 0.93f)), line));
    r.Add(Lined(Shape::Ellipse(f.At(0, 0.52f), {w * 0.6f, h * 0.96f}, leaf), line));
    r.Add(Shape::Ellipse(f.At(-0.08f, 0.72f), {w * 0.22f, h * 0.16f}, Alpha(palette::kWhite, 0.3f)));
    // About six ids in ten bear berries. Key 7 decides that and keys 0 to 2 set the berries'
    // heights, so the choice does not influence where they sit.
    if (trackArt::Noise(f.id, 7) < 0.6f)
        for (int i = 0; i < 3; ++i)
            r.Add(Shape::Circle(f.At(-0.25f + 0.25f * static_cast<float>(i), 0.35f + 0.3f * trackArt::Noise(f.id, i)),
                                std::min(w, h) * 0.06f, Hex(0xFF4D6D)));
}

void Rock(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color stone = f.Main(Hex(0x9AA3B0)), line = Shade(stone, 0.5f);
    // The corners are fixed fractions of the box, so rocks differ by size and colour alone. The
    // first two lie on v = 0 and give a flat foot.
    r.Add(Lined(Shape::Polygon({f.At(-0.5f, 0), f.At(0.5f, 0), f.At(0.4f, 0.55f), f.At(0.05f, 1), f.At(-0.35f, 0.8f)}, stone), line));
    r.Add(Shape::Polygon({f.At(-0.25f, 0.6f), f.At(0.0f, 0.88f), f.At(-0.3f, 0.72f)}, Alpha(palette::kWhite, 0.35f)));
}

void Flower(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color petal = f.Main(Hex(0xFF6FA8));
    // Petals and leaf take their size from the shorter side, so a stretched box moves the bloom
    // without distorting it.
    const float s = std::min(f.size.x, f.size.y);
    r.Add(Shape::Polyline({f.At(0, 0), f.At(0.05f, 0.6f)}, s * 0.06f, Hex(0x3FA34D)));
    r.Add(Shape::Ellipse(f.At(0.18f, 0.3f), {s * 0.35f, s * 0.14f}, Hex(0x4DB03B)).Rotated(25));
    const Vector2 c = f.At(0.05f, 0.72f);
    // Five petals stand 72 degrees apart. Their radius of 0.13 s at a distance of 0.15 s makes
    // neighbours overlap, and the disc added afterwards hides where they meet.
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        r.Add(Lined(Shape::Circle(c + Vector2{std::cos(a), std::sin(a)} * (s * 0.15f), s * 0.13f, petal), Shade(petal, 0.6f), 0.02f));
    }
    r.Add(Shape::Circle(c, s * 0.1f, Hex(0xFFD23F)));
}

void Cactus(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color green = f.Main(Hex(0x4CAF50)), line = Shade(green, 0.5f);
    const float w = f.size.x;
    // Each arm is an upright piece plus a link to the trunk. The trunk is added after both arms,
    // so it covers the inner ends of the links. Thickness depends on the width alone, so a taller
    // box gives longer arms, not fatter ones.
    r.Add(Lined(Shape::Capsule(f.At(-0.28f, 0.4f), f.At(-0.28f, 0.62f), w * 0.12f, green), line));
    r.Add(Lined(Shape::Capsule(f.At(-0.28f, 0.4f), f.At(-0.05f, 0.4f), w * 0.12f, green), line));
    r.Add(Lined(Shape::Capsule(f.At(0.28f, 0.55f), f.At(0.28f, 0.75f), w * 0.12f, green), line));
    r.Add(Lined(Shape::Capsule(f.At(0.28f, 0.55f), f.At(0.05f, 0.55f), w * 0.12f, green), line));
    r.Add(Lined(Shape::Capsule(f.At(0, 0.1f), f.At(0, 0.86f), w * 0.18f, green), line));
    r.Add(Shape::Capsule(f.At(-0.05f, 0.2f), f.At(-0.05f, 0.8f), w * 0.04f, Alpha(palette::kWhite, 0.3f)));
    r.Add(Shape::Circle(f.At(0, 0.98f), w * 0.08f, Hex(0xFF6FA8)));
}

void Mushroom(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color cap = f.Main(Hex(0xFF5A5A)), line = Shade(cap, 0.45f);
    const float w = f.size.x, h = f.size.y;
    r.Add(Lined(Shape::RoundedRect(f.At(0, 0.25f), {w * 0.34f, h * 0.5f}, w * 0.12f, Hex(0xFFF1DC)), Hex(0x8A6A4A)));
    // Fifteen points trace a half ellipse from the right edge over v = 0.95 to the left edge. The
    // polygon closes itself along the flat underside at 0.45, just below the stem's top at 0.5, so
    // no gap opens between them.
    std::vector<Vector2> dome;
    for (int i = 0; i <= 14; ++i) {
        const float a = kPi * static_cast<float>(i) / 14;
        dome.push_back(f.At(0.5f * std::cos(a), 0.45f + 0.5f * std::sin(a)));
    }
    r.Add(Lined(Shape::Polygon(dome, cap), line));
    r.Add(Shape::Circle(f.At(-0.2f, 0.7f), w * 0.08f, palette::kWhite));
    r.Add(Shape::Circle(f.At(0.15f, 0.82f), w * 0.06f, palette::kWhite));
    r.Add(Shape::Circle(f.At(0.3f, 0.6f), w * 0.05f, palette::kWhite));
}

void Lollipop(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color candy = f.Main(Hex(0xFF5C8A));
    // Capping the scale at half the height keeps the candy inside the box: its top is at most 0.72
    // + 0.225 = 0.945 of the height.
    const float s = std::min(f.size.x, f.size.y * 0.5f);
    r.Add(Lined(Shape::Capsule(f.At(0, 0), f.At(0, 0.6f), s * 0.05f, palette::kWhite), Hex(0xB0B0B0), 0.02f));
    const Vector2 c = f.At(0, 0.72f);
    r.Add(Lined(Shape::Circle(c, s * 0.45f, candy), Shade(candy, 0.5f)));
    r.Add(Shape::Circle(c, s * 0.3f, palette::kWhite));
    r.Add(Shape::Circle(c, s * 0.18f, candy));
}

void Fence(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color wood = f.Main(Hex(0xF3E1C0)), line = Hex(0x8A6A4A);
    const float w = f.size.x, h = f.size.y;
    // The rails go in first so that the pickets stand in front of them.
    r.Add(Lined(Shape::Rect(f.At(0, 0.62f), {w, h * 0.1f}, Shade(wood, 0.92f)), line));
    r.Add(Lined(Shape::Rect(f.At(0, 0.28f), {w, h * 0.1f}, Shade(wood, 0.92f)), line));
    // One picket per 0.45 units, and at least two: a fence 2.4 wide gets 5.
    const int posts = std::max(2, static_cast<int>(w / 0.45f));
    for (int i = 0; i < posts; ++i) {
        // Centres each picket in an equal share of the width. Five pickets stand at u = -0.4,
        // -0.2, 0, 0.2 and 0.4.
        const float u = -0.5f + (static_cast<float>(i) + 0.5f) / static_cast<float>(posts);
        // Dividing 0.12 by `w` turns units into a fraction of the box, so pickets stay 0.24 units
        // wide however long the fence is.
        r.Add(Lined(Shape::Polygon({f.At(u - 0.12f / w, 0), f.At(u + 0.12f / w, 0), f.At(u + 0.12f / w, 0.85f),
                                    f.At(u, 1), f.At(u - 0.12f / w, 0.85f)},
                                   wood),
                    line, 0.03f));
    }
}

void Sign(ShapeRenderer& r, const Frame& f, const Theme&) {
    const Color board = f.Main(Hex(0xE3A65A)), line = Hex(0x6E4521);
    r.Add(Lined(Shape::Rect(f.At(0, 0.3f), {f.size.x * 0.1f, f.size.y * 0.6f}, Hex(0x9A6A3E)), line));
    // The board starts at v = 0.55 and so covers the top of the post, which ends at 0.6. Its
    // pointed end faces +x in the object's frame.
    r.Add(Lined(Shape::Polygon({f.At(-0.45f, 0.55f), f.At(0.3f, 0.55f), f.At(0.5f, 0.75f), f.At(0.3f, 0.95f), f.At(-0.45f, 0.95f)}, board),
                line));
    r.Add(Shape::Polyline({f.At(-0.3f, 0.75f), f.At(0.2f, 0.75f)}, f.size.y * 0.05f, Alpha(line, 0.6f)));
}

void Cloud(ShapeRenderer& r, const Frame& f, const Theme& t) {
    const Color c = f.Main(t.cloud);
    const float w = f.size.x, h = f.size.y;
    // The parts carry no outline on purpose of shape: in one opaque colour they merge into a
    // single silhouette, where outlines would show each ellipse.
    r.Add(Shape::Ellipse(f.At(-0.25f, 0.35f), {w * 0.45f, h * 0.6f}, c));
    r.Add(Shape::Ellipse(f.At(0.22f, 0.38f), {w * 0.5f, h * 0.66f}, c));
    r.Add(Shape::Ellipse(f.At(0, 0.55f), {w * 0.5f, h * 0.9f}, c));
    r.Add(Shape::RoundedRect(f.At(0, 0.22f), {w * 0.9f, h * 0.44f}, h * 0.22f, c));
}

void Grass(ShapeRenderer& r, const Frame& f, const Theme& t) {
    const Color blade = f.Main(t.grassTop);
    // One blade per 0.12 units, and at least three: a tuft 1 unit wide gets 8.
    const int blades = std::max(3, static_cast<int>(f.size.x / 0.12f));
    for (int i = 0; i < blades; ++i) {
        const float u = -0.5f + (static_cast<float>(i) + 0.5f) / static_cast<float>(blades);
        const float tall = 0.6f + 0.4f * trackArt::Noise(f.id, i);
        // Leans the tip by up to 0.15 of the width either way. The key is shifted by 50 so a
        // blade's lean does not come from the same value as its height.
        const float lean = (trackArt::Noise(f.id, i + 50) - 0.5f) * 0.3f;
        r.Add(Shape::Polygon({f.At(u - 0.04f, 0), f.At(u + 0.04f, 0), f.At(u + lean, tall)}, i % 2 ? blade : Shade(blade, 0.85f)));
    }
}

void Palm(ShapeRenderer& r, const Frame& f, const Theme& t) {
    const Color bark = Hex(0xB07A45), barkLine = Shade(bark, 0.5f);
    const Color leaf = f.Main(t.foliage), leafLine = Shade(leaf, 0.5f);
    const float w = f.size.x, h = f.size.y;
    // A trunk of rings leaning to one side, the crown where it ends.
    const int rings = 7;
    Vector2 top = f.At(0, 0);
    for (int i = 0; i < rings; ++i) {
        const float v0 = 0.78f * static_cast<float>(i) / rings, v1 = 0.78f * static_cast<float>(i + 1) / rings;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // almost upright and bends more towards the crown. At v = 0.78 it has moved about 0.13 of
        // the width.
        const Vector2 a = f.At(0.22f * v0 * v0, v0), b = f.At(0.22f * v1 * v1, v1);
        const float radius = w * (0.075f - 0.02f * v0);
        r.Add(Lined(Shape::Capsule(a, b, radius, i % 2 ? bark : Shade(bark, 0.9f)), barkLine, 0.02f));
        // After the loop this holds the end of the last ring. Leaves and nuts are placed from it,
        // so they follow when the trunk's curve changes.
        top = b;
    }
    const float angles[] = {-160, -120, -60, -20, 20, 80, 140};
    for (std::size_t i = 0; i < std::size(angles); ++i) {
        const float a = angles[i] * kPi / 180;
        // The angle is in radians here, for the leaf's place on a flattened ring round the crown.
        // Rotated takes degrees, so the tilt is worked out from the table value instead: -160
        // tilts the leaf by -56.
        const Vector2 c = top + Vector2{std::cos(a) * w * 0.3f, std::sin(a) * h * 0.1f - h * 0.02f};
        r.Add(Lined(Shape::Ellipse(c, {w * 0.62f, h * 0.09f}, i % 2 ? leaf : Shade(leaf, 0.85f)).Rotated(angles[i] * 0.35f),
                    leafLine, 0.02f));
    }
    // The nuts are added after the leaves, so they show in front of the crown.
    for (int i = 0; i < 3; ++i)
        r.Add(Lined(Shape::Circle(top + Vector2{w * (0.07f * static_cast<float>(i) - 0.07f), -h * 0.04f}, w * 0.06f, Hex(0x7A4E2D)),
                    Hex(0x3F2615), 0.02f));
}

struct StyleEntry {
    const char* name;
    void (*draw)(ShapeRenderer&, const Frame&, const Theme&);
    Vector2 pointSize;  // for decorations placed as a point
};

// The one list behind FindStyle, Styles and IsStyle: a new row makes a style known to all three.
// Names must match exactly, including case.
constexpr StyleEntry kStyles[] = {
    {"tree", Tree, {2.4f, 3.4f}},       {"pine", Pine, {2.0f, 3.4f}},      {"bush", Bush, {1.6f, 1.0f}},
    {"rock", Rock, {1.2f, 0.8f}},       {"flower", Flower, {0.5f, 0.7f}},  {"cactus", Cactus, {1.0f, 1.8f}},
    {"mushroom", Mushroom, {0.8f, 0.9f}}, {"lollipop", Lollipop, {0.9f, 2.0f}}, {"fence", Fence, {2.4f, 0.9f}},
    {"sign", Sign, {1.0f, 1.4f}},       {"cloud", Cloud, {3.0f, 1.3f}},    {"grass", Grass, {1.0f, 0.4f}},
    {"palm", Palm, {2.2f, 3.6f}},
};

// The result points into the static table, so it stays valid for the whole run. An unknown name
// gives null.
const StyleEntry* FindStyle(std::string_view name) {
    for (const StyleEntry& s : kStyles)
        if (name == s.name) return &s;
    return nullptr;
}

} // namespace

const std::vector<std::string>& Styles() {
    // Built on the first call and kept, in the table's order, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const StyleEntry& s : kStyles) out.push_back(s.name);
        return out;
    }();
    return names;
}

// Stricter than Draw, which accepts an unknown name and draws a bush for it.
bool IsStyle(std::string_view style) { return FindStyle(style) != nullptr; }

void Draw(ShapeRenderer& r, const LevelElement& e, const Theme& theme, std::string_view style) {
    // Used for polygons and polylines only. The styled art gets the element's optional colour and
    // picks its own default.
    const Color plain = e.color ? *e.color : theme.midHills;
    if (e.shape == ElementShape::Polygon) {
        r.Add(Lined(Shape::Polygon(trackArt::LocalPoints(e), plain), Shade(plain, 0.6f)));
        return;
    }
    if (e.shape == ElementShape::Polyline) {
        r.Add(Shape::Polyline(trackArt::LocalPoints(e), 0.12f, plain));
        return;
    }
    const StyleEntry* entry = FindStyle(style.empty() ? std::string_view(theme.decoration) : style);
    // This fallback must remain in the table, because `entry` is dereferenced below without
    // another check.
    if (!entry) entry = FindStyle("bush");
    const Vector2 size = e.shape == ElementShape::Point ? entry->pointSize : e.size;
    // A box is centred on its object, so the foot lies half a height down: a size of {3, 2} puts
    // the base at {0, -1}. A point stands on its own position instead.
    const Frame frame{{0, e.shape == ElementShape::Point ? 0 : -size.y * 0.5f}, size, e.color, e.id};
    entry->draw(r, frame, theme);
}

} // namespace mk::decorations
