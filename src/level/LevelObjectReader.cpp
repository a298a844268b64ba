/*
 * Turns one JSON object of a Tiled object layer into a LevelElement, or into reported faults.
 * ReadLevelObject settles the id, name and kind first, then hands the geometry to ReadShape,
 * checks the drawn shape against the kind's row in kKinds, and lets ReadMarkers fill the values
 * that only that kind uses. Once the id is known, faults go through one callback that also clears
 * a shared flag, and an element is returned only while that flag still holds. kKinds is the single
 * table behind the name lookups, the allowed shapes and the kind list in messages.
 */
#include "level/LevelObjectReader.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/TiledProperties.h"

namespace mk {

namespace {

using nlohmann::json;

// Each bit's position is the shape's ElementShape value, so `1u << shape` tests any shape against
// a mask. Polygon is enumerator 3 and so bit 8; kRect | kPolygon is 1 | 8 = 9.
enum ShapeBits : unsigned {
    kRect = 1u << static_cast<unsigned>(ElementShape::Rectangle),
    kEllipse = 1u << static_cast<unsigned>(ElementShape::Ellipse),
    kPoint = 1u << static_cast<unsigned>(ElementShape::Point),
    kPolygon = 1u << static_cast<unsigned>(ElementShape::Polygon),
    kPolyline = 1u << static_cast<unsigned>(ElementShape::Polyline),
};

// `name` is the exact text matched against a level file, case included; `shapes` is a mask of
// ShapeBits.
struct KindInfo {
    ElementKind kind;
    const char* name;
    unsigned shapes;
};

// Ellipses stand for circles (the physics has no ellipse), except as decoration.
constexpr KindInfo kKinds[] = {
    {ElementKind::Ground, "ground", kRect | kEllipse | kPolygon | kPolyline},
    {ElementKind::Wall, "wall", kRect | kPolygon | kPolyline},
    {ElementKind::Water, "water", kRect | kPolygon},
    {ElementKind::Hill, "hill", kRect | kPolygon},
    {ElementKind::Spring, "spring", kRect | kEllipse | kPolygon},
    {ElementKind::Rope, "rope", kRect},
    {ElementKind::Sling, "sling", kRect | kPolygon | kPolyline},
    {ElementKind::Swing, "swing", kRect | kEllipse},
    {ElementKind::StairHorizontal, "stair", kRect},
    {ElementKind::Teleport, "teleport", kRect | kEllipse},
    {ElementKind::DirectionMarker, "direction", kRect | kEllipse | kPolygon},
    {ElementKind::JumpBot, "botjump", kRect | kEllipse | kPolygon},
    {ElementKind::Finish, "finish", kRect | kPolygon},
    {ElementKind::StartPoint, "start", kPoint},
    {ElementKind::Training, "training", kRect | kPoint},
    {ElementKind::Decoration, "decoration", kRect | kEllipse | kPoint | kPolygon | kPolyline},
    {ElementKind::Anchor, "anchor", kPoint},
};

const KindInfo& Info(ElementKind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k;
    // Reached only by a kind without a row in kKinds, which would then pass as ground in names and
    // shape checks. A new ElementKind therefore needs its row.
    return kKinds[0];
}

// `circleOnly` changes just the word for an ellipse, so messages ask for a circle wherever an
// ellipse has to be one.
const char* ShapeName(ElementShape shape, bool circleOnly) {
    switch (shape) {
    case ElementShape::Rectangle: return "rectangle";
    case ElementShape::Ellipse: return circleOnly ? "circle" : "ellipse";
    case ElementShape::Point: return "point";
    case ElementShape::Polygon: return "polygon";
    case ElementShape::Polyline: return "polyline";
    }
    return "shape";
}

// Joins the names with commas and a final "or": a sling's mask gives "rectangle, polygon or
// polyline". The order is that of the loop below, not of the mask in the table.
std::string AllowedShapes(const KindInfo& info) {
    const bool circleOnly = info.kind != ElementKind::Decoration;
    std::vector<std::string> names;
    for (ElementShape s : {ElementShape::Rectangle, ElementShape::Ellipse, ElementShape::Point,
                           ElementShape::Polygon, ElementShape::Polyline})
        if (info.shapes & (1u << static_cast<unsigned>(s))) names.push_back(ShapeName(s, circleOnly));
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

std::string KindList() {
    std::string out;
    for (const KindInfo& k : kKinds) {
        if (!out.empty()) out += ", ";
        out += k.name;
    }
    return out;
}

// "type" (Tiled 1.8 and older) or "class" (1.9 and newer); empty when neither is set.
std::optional<std::string> KindText(const json& object, const std::function<void(const std::string&)>& fault) {
    std::string found[2];
    const char* keys[2] = {"type", "class"};
    // Both keys are looked at before giving up, so an object with two badly typed keys gets both
    // faults at once.
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        const auto it = object.find(keys[i]);
        if (it == object.end()) continue;
        if (!it->is_string()) {
            fault(std::string("\"") + keys[i] + "\" is not a text");
            ok = false;
        } else {
            found[i] = it->get<std::string>();
        }
    }
    if (!ok) return std::nullopt;
    // Both keys may be set as long as they agree; an empty one counts as not set.
    if (!found[0].empty() && !found[1].empty() && found[0] != found[1]) {
        fault("type " + Quoted(found[0]) + " and class " + Quoted(found[1]) + " disagree");
        return std::nullopt;
    }
    // With neither set this is an empty string, which the caller reports as a missing kind.
    // nullopt instead means that a fault has already been reported.
    return found[0].empty() ? found[1] : found[0];
}

// Tiled ids are positive and fit an int.
std::optional<int> ObjectId(const json& object) {
    const auto it = object.find("id");
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    constexpr auto kMax = std::numeric_limits<int>::max();
    // The JSON library keeps large positive integers as unsigned. Comparing them as uint64 before
    // narrowing stops a huge id from wrapping into a valid looking int.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u < 1 || u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto v = it->get<std::int64_t>();
    if (v < 1 || v > kMax) return std::nullopt;
    return static_cast<int>(v);
}

// Reads just the properties its kind uses. An absent or refused optional value leaves the default,
// and a refused one has also been reported by `props`. A new marker has to be read in its kind's
// case, or ReportUnread will refuse it as unknown.
void ReadMarkers(TiledProperties& props, LevelElement& e, const std::function<void(const std::string&)>& fault) {
    const auto requiredRef = [&](const char* name, const char* missing) {
        const auto id = props.ObjectRef(name);
        // Absent and 0 (no object chosen) both count as missing. A present but invalid reference
        // gives no id here and was already reported by ObjectRef, so it does not get a second
        // fault.
        if (!props.Present(name) || (id && *id == 0)) fault(missing);
        return id.value_or(0);
    };
    switch (e.kind) {
    case ElementKind::Hill:
    case ElementKind::DirectionMarker:
        e.right = props.Bool("right").value_or(false);
        break;
    case ElementKind::Rope:
        e.up = props.Bool("up").value_or(false);
        break;
    case ElementKind::Sling:
        e.right = props.Bool("right").value_or(false);
        e.slingAnchorA = requiredRef("slingPont", "sling has no first point (set \"slingPont\" to an anchor)");
        e.slingAnchorB = requiredRef("slingPont2", "sling has no second point (set \"slingPont2\" to an anchor)");
        break;
    case ElementKind::Swing:
        e.pivotAnchor = requiredRef("pivot", "swing has no pivot (set \"pivot\" to an anchor)");
        e.amplitude = static_cast<float>(props.Number("amplitude", 0, 90).value_or(e.amplitude));
        // The lower bound keeps the period above zero; a value outside the range is a fault, not
        // clamped.
        e.period = static_cast<float>(props.Number("period", 0.01, kMaxUnits).value_or(e.period));
        e.phase = static_cast<float>(props.Number("phase", 0, 1).value_or(e.phase));
        break;
    case ElementKind::Teleport:
        e.right = props.Bool("right").value_or(false);
        e.exit = requiredRef("exit", "teleport has no exit (set \"exit\" to another teleport)");
        break;
    case ElementKind::JumpBot:
        e.chance = static_cast<float>(props.Number("chance", 0, 100).value_or(e.chance));
        e.firstJump = props.Bool("firstJump").value_or(false);
        e.twoJump = props.Bool("twoJump").value_or(false);
        e.jumpwall = props.Bool("jumpwall").value_or(false);
        e.right = props.Bool("right").value_or(false);
        break;
    case ElementKind::Training:
        e.text = props.String("text").value_or("");
        break;
    case ElementKind::Decoration:
        e.style = props.String("style").value_or("");
        e.color = props.ColorValue("color");
        e.front = props.Bool("front").value_or(false);
        break;
    default:
        break;
    }
    // Has to come after the reads above, since it reports each property that none of them took.
    // Kinds that fall to the default case read nothing, so any property on a wall, for instance,
    // is a fault.
    props.ReportUnread(WithArticle(e.kind));
}

} // namespace

const char* KindName(ElementKind kind) { return Info(kind).name; }

std::string WithArticle(ElementKind kind) {
    const std::string name = KindName(kind);
    const bool vowel = std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

std::optional<ElementKind> KindFromName(const std::string& name) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// The result fills in stages (id, kind, element), and an early return keeps the stages already
// reached. A caller can thus still learn the id and kind of an object whose shape or markers are
// faulty.
ObjectReadResult ReadLevelObject(const json& object, const MapFrame& frame, double offsetXPx, double offsetYPx,
                                 const std::string& layerName, LevelFaults& faults) {
    ObjectReadResult result;
    if (!object.is_object()) {
        faults.Map("layer " + Quoted(layerName) + ": an entry of \"objects\" is not an object");
        return result;
    }
    const auto id = ObjectId(object);
    if (!id) {
        faults.Map("layer " + Quoted(layerName) + ": an object without a valid id");
        return result;
    }
    result.id = *id;
    bool sound = true;
    // Captures `sound` by reference, so a fault raised inside KindText, ReadShape or the property
    // reader also blocks the element at the end.
    const std::function<void(const std::string&)> fault = [&](const std::string& text) {
        sound = false;
        faults.Object(*id, text);
    };

    LevelElement e;
    e.id = *id;
    if (const auto name = object.find("name"); name != object.end()) {
        if (name->is_string())
            e.name = name->get<std::string>();
        else
            fault("\"name\" is not a text");
    }

    const auto kindText = KindText(object, fault);
    // An empty text means that no kind was set; no text at all means KindText has already reported
    // why.
    if (kindText && kindText->empty()) {
        fault("has no kind: set its class (or type) to one of " + KindList());
    } else if (kindText) {
        result.kind = KindFromName(*kindText);
        if (!result.kind) fault("unknown kind " + Quoted(*kindText));
    }
    // ReadShape does not look at these keys, so without the checks a tile or text object could
    // pass as a plain rectangle. An object made from a template can leave fields out that only the
    // template holds.
    if (object.contains("gid")) fault("tile objects are not level elements");
    if (object.contains("text")) fault("text objects are not level elements");
    if (object.contains("template")) fault("uses an object template; detach it in Tiled first");
    // The faults above are gathered together before stopping; shape and markers are read only once
    // the kind is known and nothing has failed.
    if (!result.kind || !sound) return result;
    e.kind = *result.kind;

    if (!ReadShape(object, frame, offsetXPx, offsetYPx, e, fault)) return result;
    const KindInfo& info = Info(e.kind);
    const bool circleOnly = e.kind != ElementKind::Decoration;
    if (!(info.shapes & (1u << static_cast<unsigned>(e.shape)))) {
        // The drawn shape is named with `circleOnly` false, so a wall drawn as an ellipse reads
        // "not an ellipse"; the "n " completes that article.
        fault(WithArticle(e.kind) + " must be a " + AllowedShapes(info) + ", not a" +
              (e.shape == ElementShape::Ellipse ? "n " : " ") + ShapeName(e.shape, false));
        return result;
    }
    // The tolerance grows with the size to absorb float rounding: a circle 2 units wide may differ
    // by 2e-6, while 1 by 1.5 is refused.
    if (circleOnly && e.shape == ElementShape::Ellipse &&
        std::abs(e.size.x - e.size.y) > 1e-6f * std::max(e.size.x, e.size.y)) {
        fault("ellipse must be a circle (equal width and height)");
        return result;
    }

    const auto propsIt = object.find("properties");
    // An object without properties still goes through ReadMarkers with an empty set, so a sling
    // without anchors is reported all the same.
    TiledProperties props(propsIt == object.end() ? nullptr : &*propsIt, "property", fault);
    ReadMarkers(props, e, fault);
    // ReadMarkers returns nothing; `sound` is how its faults, and those of `props`, are noticed
    // here.
    if (sound) result.element = std::move(e);
    return result;
}

} // namespace mk
