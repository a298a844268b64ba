/*
 * Checks how a Tiled map turns into a LevelData, and which exact fault lines a bad map gets. Maps
 * are built as JSON in memory: BaseMap gives a small valid one, the helpers add or damage objects,
 * and Read serialises the result so the text parser runs as well. A result holds either a level or
 * fault lines, so tests check Ok() before they dereference the level. Expected positions come from
 * one conversion: pixels divided by the 32-pixel tile, with y measured up from the map's bottom
 * edge at 320 px. Tests of damaged text skip the builders and hand raw strings to the reader.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/LevelFile.h"

using namespace mk;
using nlohmann::json;

namespace {

// The path doubles as the expected source name, since a level read from a file reports the path it
// was given.
const std::string kFixture = std::string(MANEKEN_TESTS_DIR) + "/fixtures/levels/minimal.tmj";

// Gives an empty string when the file cannot be opened, so a caller that needs real content has to
// check the size. Binary mode keeps the bytes as they are on disk.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The declared type and the JSON value are independent here, which lets a case declare bool and
// store 1.
json Prop(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// Takes pixels as Tiled stores them: x and y are the top-left corner and y grows downwards. The
// kind goes into "type"; tests that need "class" set it themselves.
json Rect(int id, const std::string& kind, double x, double y, double w, double h) {
    return {{"id", id}, {"name", ""}, {"type", kind}, {"x", x}, {"y", y}, {"width", w}, {"height", h},
            {"rotation", 0}, {"visible", true}};
}

// A point is a rectangle of zero size with a "point" flag. Without the flag it would be read as a
// rectangle, which is what the rectangular start case does.
json Point(int id, const std::string& kind, double x, double y) {
    json o = Rect(id, kind, x, y, 0, 0);
    o["point"] = true;
    return o;
}

// The key is "polygon" or "polyline", and the points are offsets in pixels from x and y. For
// example, the offset (640, -32) from (0, 288) is the pixel (640, 256), which becomes (20, 2) in
// level units.
json Poly(int id, const std::string& kind, const char* key, double x, double y, std::vector<std::pair<double, double>> pts) {
    json o = Rect(id, kind, x, y, 0, 0);
    // Made an array before the loop, so that each pushed pair of "x" and "y" becomes one object
    // element of it.
    o[key] = json::array();
    for (auto [px, py] : pts) o[key].push_back({{"x", px}, {"y", py}});
    return o;
}

// A 20 x 10 map of 32-pixel tiles (320 px high) holding start 1, finish 2 and ground 3.
json BaseMap() {
    // The order of the objects matters to the cases below: index 0 is the start and index 1 the
    // finish, and they are erased by index. Ids 1 to 3 are taken, so added objects need other ids
    // unless a clash is wanted.
    return {{"type", "map"},
            {"version", "1.8"},
            {"tiledversion", "1.8.2"},
            {"orientation", "orthogonal"},
            {"renderorder", "right-down"},
            {"compressionlevel", -1},
            {"infinite", false},
            {"width", 20},
            {"height", 10},
            {"tilewidth", 32},
            {"tileheight", 32},
            {"nextlayerid", 2},
            {"nextobjectid", 100},
            {"tilesets", json::array()},
            {"layers",
             {{{"id", 1},
               {"name", "Track"},
               {"type", "objectgroup"},
               {"x", 0},
               {"y", 0},
               {"opacity", 1},
               {"visible", true},
               {"draworder", "topdown"},
               {"objects",
                {Point(1, "start", 64, 256), Rect(2, "finish", 320, 192, 32, 64),
                 Rect(3, "ground", 0, 288, 640, 32)}}}}}};
}

// Returns a reference into the map itself, so a push or an erase through it changes the map that
// will be read.
json& Objects(json& map) { return map["layers"][0]["objects"]; }

// Throws when the id is absent, so a wrong id in a test ends that test instead of editing some
// other object.
json& ObjectById(json& map, int id) {
    for (json& o : Objects(map))
        if (o["id"] == id) return o;
    throw std::runtime_error("no such object");
}

// The first push turns the missing "properties" entry from null into an array. Later calls append
// to it, and a repeated name is kept as a second entry.
void AddProps(json& object, std::initializer_list<json> props) {
    for (const json& p : props) object["properties"].push_back(p);
}

// Goes through text rather than handing over the JSON value, so number formats and parsing are
// part of what is tested. The name "test.tmj" becomes the prefix of each fault line.
LevelReadResult Read(const json& map) { return ReadLevelJson(map.dump(), "test.tmj"); }

// Used to print the reader's faults when an assertion fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// An unknown id gives a position far outside the test maps, so the comparison fails with a
// readable value instead of a null dereference.
Vector2 At(const LevelData& d, int id) {
    const LevelElement* e = d.Find(id);
    return e ? e->position : Vector2{-999, -999};
}

// Pins the defaults a map without properties gets. Changing one in the reader alters each level
// that leaves that setting out, so it should show up here.
TEST(LevelFileRead, BaseMapReadsWithDefaultSettings) {
    const auto r = Read(BaseMap());
    ASSERT_TRUE(r.Ok()) << Joined(r.faults);
    const LevelData& d = *r.level;
    EXPECT_EQ(d.source, "test.tmj");
    EXPECT_EQ(d.tileSize, 32);
    // The size is in tiles, which are also the level's units, not in pixels.
    EXPECT_EQ(d.size, (Vector2{20, 10}));
    EXPECT_EQ(d.settings.timeScale, 1.f);
    EXPECT_EQ(d.settings.indexComplexity, 1.f);
    EXPECT_EQ(d.settings.laps, 3);
    EXPECT_EQ(d.settings.maxLapsPlayer, 2);
    EXPECT_EQ(d.settings.title, "");
    EXPECT_FALSE(d.settings.background.has_value());
    ASSERT_EQ(d.elements.size(), 3u);
    // The null checks are fatal assertions because the next line dereferences the pointer.
    ASSERT_NE(d.Start(), nullptr);
    EXPECT_EQ(d.Start()->id, 1);
    ASSERT_NE(d.FinishLine(), nullptr);
    EXPECT_EQ(d.FinishLine()->id, 2);
}

// One map with many kinds of element and property, checked value by value. Objects are added with
// ids 4 to 18 in file order, which the loop over the elements relies on.
TEST(LevelFileRead, GoodFileRoundTripsToElementsAndSettings) {
    json map = BaseMap();
    // The digits run alpha, red, green, blue: ff, 80, c0, ff. That makes red 128/255 and both blue
    // and alpha 1.
    map["backgroundcolor"] = "#ff80c0ff";
    // Each item is a JSON object, not a name and value pair, so the braces build an array of
    // properties as Tiled writes it.
    map["properties"] = {Prop("timeScale", "float", 1.25), Prop("indexComplexity", "float", 0.5),
                         Prop("laps", "int", 5), Prop("maxLapsPlayer", "int", 4),
                         Prop("title", "string", "Hills"), Prop("theme", "string", "desert"),
                         Prop("winExplosion", "string", "confetti"), Prop("par", "float", 42.5)};
    json& objs = Objects(map);
    // Tiled turns about the top-left corner, clockwise on screen.
    json wall = Rect(4, "wall", 64, 64, 64, 32);
    // The centre lies (32, 16) px from the corner (64, 64). A quarter turn clockwise with y down
    // moves that offset to (-16, 32), so the centre ends at (48, 96) px, which is (1.5, 7) in
    // level units.
    wall["rotation"] = 90;
    objs.push_back(wall);
    objs.push_back(Poly(5, "ground", "polyline", 0, 288, {{0, 0}, {320, 0}, {640, -32}}));
    // Drawn one way round and the other: both come out counter-clockwise.
    objs.push_back(Poly(6, "hill", "polygon", 320, 288, {{0, 0}, {64, 0}, {64, -32}}));
    // In level units this runs (10, 1), (12, 2), (12, 1), which is clockwise once y points up, so
    // the reader has to reverse it. The hill before it is already counter-clockwise.
    objs.push_back(Poly(7, "hill", "polygon", 320, 288, {{0, 0}, {64, -32}, {64, 0}}));
    AddProps(objs.back(), {Prop("right", "bool", true)});
    json a = Rect(8, "teleport", 96, 96, 32, 32);
    a["ellipse"] = true;
    // Names object 9 before it appears in the file, so references can only be resolved once the
    // later objects are known.
    AddProps(a, {Prop("exit", "object", 9)});
    json b = Rect(9, "teleport", 480, 96, 32, 32);
    AddProps(b, {Prop("exit", "object", 8), Prop("right", "bool", true)});
    objs.push_back(a);
    objs.push_back(b);
    objs.push_back(Rect(10, "rope", 160, 32, 8, 128));
    AddProps(objs.back(), {Prop("up", "bool", true)});
    // Left without properties on purpose of the defaults check below: a chance of 50 and no flags
    // set.
    objs.push_back(Rect(11, "botjump", 200, 256, 32, 32));
    objs.push_back(Rect(12, "botjump", 240, 256, 32, 32));
    // The chance is declared int here and float in the broken case further down; the reader has to
    // take both for a numeric property.
    AddProps(objs.back(), {Prop("chance", "int", 80), Prop("firstJump", "bool", true), Prop("twoJump", "bool", true),
                           Prop("jumpwall", "bool", true), Prop("right", "bool", true)});
    objs.push_back(Point(13, "anchor", 320, 64));
    objs.push_back(Point(14, "anchor", 448, 128));
    // The ends of the sling are expected from the two anchors it refers to: (320, 64) px gives
    // (10, 8) and (448, 128) px gives (14, 6).
    objs.push_back(Poly(15, "sling", "polyline", 320, 64, {{0, 0}, {128, 64}}));
    AddProps(objs.back(), {Prop("slingPont", "object", 13), Prop("slingPont2", "object", 14), Prop("right", "bool", true)});
    objs.push_back(Point(16, "anchor", 560, 32));
    objs.push_back(Rect(17, "swing", 544, 96, 32, 32));
    // Amplitude and phase are left out so that their defaults, 30 and 0, can be checked. The
    // period is a float property holding a whole number, which must be accepted.
    AddProps(objs.back(), {Prop("pivot", "object", 16), Prop("period", "float", 3)});
    objs.push_back(Rect(18, "decoration", 0, 0, 64, 32));
    // Alpha comes first again: 80 is an alpha of 128/255, and ff0000 is pure red.
    AddProps(objs.back(), {Prop("style", "string", "cloud"), Prop("color", "color", "#80ff0000"),
                           Prop("front", "bool", true)});

    const auto r = Read(map);
    ASSERT_TRUE(r.Ok()) << Joined(r.faults);
    const LevelData& d = *r.level;
    const LevelSettings& s = d.settings;
    EXPECT_FLOAT_EQ(s.timeScale, 1.25f);
    EXPECT_FLOAT_EQ(s.indexComplexity, 0.5f);
    EXPECT_EQ(s.laps, 5);
    EXPECT_EQ(s.maxLapsPlayer, 4);
    EXPECT_EQ(s.title, "Hills");
    EXPECT_EQ(s.theme, "desert");
    EXPECT_EQ(s.winExplosion, "confetti");
    EXPECT_FLOAT_EQ(s.parSeconds, 42.5f);
    // Fatal, because the lines below read through the optional.
    ASSERT_TRUE(s.background.has_value());
    EXPECT_FLOAT_EQ(s.background->r, 128 / 255.f);
    EXPECT_FLOAT_EQ(s.background->b, 1.f);
    EXPECT_FLOAT_EQ(s.background->a, 1.f);

    ASSERT_EQ(d.elements.size(), 18u);
    // Holds only while elements keep file order and the ids above run from 1 without gaps.
    for (std::size_t i = 0; i < d.elements.size(); ++i) EXPECT_EQ(d.elements[i].id, static_cast<int>(i + 1));

    // y is flipped about the bottom edge (320 px), one tile is one unit.
    EXPECT_EQ(d.Find(1)->shape, ElementShape::Point);
    EXPECT_EQ(At(d, 1), (Vector2{2, 2}));
    // Rectangles are placed by their centre: (320 + 16, 192 + 32) px is (336, 224), and (320 -
    // 224) / 32 gives a height of 3.
    EXPECT_EQ(At(d, 2), (Vector2{10.5f, 3}));
    EXPECT_EQ(d.Find(2)->size, (Vector2{1, 2}));
    EXPECT_EQ(d.Find(3)->kind, ElementKind::Ground);

    const LevelElement& w = *d.Find(4);
    EXPECT_NEAR(w.position.x, 1.5f, 1e-5);
    EXPECT_NEAR(w.position.y, 7.f, 1e-5);
    // Flipping y reverses the sense of rotation, so 90 degrees clockwise in Tiled is -90 here. The
    // size stays that of the unrotated rectangle.
    EXPECT_FLOAT_EQ(w.rotation, -90.f);
    EXPECT_EQ(w.size, (Vector2{2, 1}));

    const LevelElement& chain = *d.Find(5);
    EXPECT_EQ(chain.shape, ElementShape::Polyline);
    EXPECT_EQ(chain.points, (std::vector<Vector2>{{0, 1}, {10, 1}, {20, 2}}));

    for (int id : {6, 7}) {
        const LevelElement& hill = *d.Find(id);
        ASSERT_EQ(hill.points.size(), 3u);
        // Shoelace sum, positive for a counter-clockwise outline. For hill 6 the terms are -2, 12
        // and -8, which add up to 2: twice the area of a triangle 2 wide and 1 high.
        double twiceArea = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const Vector2 p = hill.points[i], q = hill.points[(i + 1) % 3];
            twiceArea += p.x * q.y - p.y * q.x;
        }
        EXPECT_NEAR(twiceArea, 2.0, 1e-5) << "hill " << id;
    }
    // The flag follows the property alone; reversing the points of hill 7 must not touch it.
    EXPECT_FALSE(d.Find(6)->right);
    EXPECT_TRUE(d.Find(7)->right);

    EXPECT_EQ(d.Find(8)->shape, ElementShape::Ellipse);
    EXPECT_EQ(At(d, 8), (Vector2{3.5f, 6.5f}));
    EXPECT_EQ(d.Find(8)->exit, 9);
    EXPECT_FALSE(d.Find(8)->right);
    EXPECT_EQ(d.Find(9)->exit, 8);
    EXPECT_TRUE(d.Find(9)->right);

    EXPECT_TRUE(d.Find(10)->up);

    const LevelElement& plain = *d.Find(11);
    EXPECT_FLOAT_EQ(plain.chance, 50.f);
    EXPECT_FALSE(plain.firstJump || plain.twoJump || plain.jumpwall || plain.right);
    const LevelElement& eager = *d.Find(12);
    EXPECT_FLOAT_EQ(eager.chance, 80.f);
    EXPECT_TRUE(eager.firstJump && eager.twoJump && eager.jumpwall && eager.right);

    const LevelElement& sling = *d.Find(15);
    EXPECT_EQ(sling.slingAnchorA, 13);
    EXPECT_EQ(sling.slingA, (Vector2{10, 8}));
    EXPECT_EQ(sling.slingB, (Vector2{14, 6}));
    EXPECT_TRUE(sling.right);

    const LevelElement& swing = *d.Find(17);
    EXPECT_EQ(swing.pivot, (Vector2{17.5f, 9}));
    EXPECT_EQ(At(d, 17), (Vector2{17.5f, 6.5f}));
    // The length is not a property but the distance from pivot to swing centre: 9 - 6.5 = 2.5.
    EXPECT_FLOAT_EQ(swing.swingLength, 2.5f);
    EXPECT_FLOAT_EQ(swing.amplitude, 30.f);
    EXPECT_FLOAT_EQ(swing.period, 3.f);
    EXPECT_FLOAT_EQ(swing.phase, 0.f);

    const LevelElement& deco = *d.Find(18);
    EXPECT_EQ(deco.style, "cloud");
    ASSERT_TRUE(deco.color.has_value());
    EXPECT_FLOAT_EQ(deco.color->a, 128 / 255.f);
    EXPECT_FLOAT_EQ(deco.color->r, 1.f);
    EXPECT_FLOAT_EQ(deco.color->g, 0.f);
    EXPECT_TRUE(deco.front);
}

// Covers nested groups, a tile layer that is passed over without a fault, and objects whose kind
// is in "class" instead of "type".
TEST(LevelFileRead, GroupLayersAreRecursedWithTheirOffsetsAndClassNamesTheKind) {
    json map = BaseMap();
    // Layer offsets add up on the way down: this one and the group's 32 to the right make (64,
    // -32) px in total.
    json inner = {{"id", 3}, {"name", "Deco"}, {"type", "objectgroup"}, {"offsetx", 32}, {"offsety", -32},
                  {"objects", json::array()}};
    json deco = Rect(20, "", 0, 256, 32, 32);
    deco.erase("type");
    deco["class"] = "decoration";  // as Tiled 1.9 and later write it
    inner["objects"].push_back(deco);
    json empty = Rect(21, "", 64, 256, 32, 32);
    // An empty "type" next to a filled "class" counts as unset, not as a disagreement between the
    // two.
    empty["type"] = "";
    empty["class"] = "water";
    inner["objects"].push_back(empty);
    // The inner layer is copied into the group here, so its objects have to be added before this
    // statement.
    json group = {{"id", 2}, {"name", "Background"}, {"type", "group"}, {"offsetx", 32}, {"offsety", 0},
                  {"layers", {{{"id", 4}, {"name", "Tiles"}, {"type", "tilelayer"}}, inner}}};
    map["layers"].push_back(group);

    const auto r = Read(map);
    ASSERT_TRUE(r.Ok()) << Joined(r.faults);
    ASSERT_EQ(r.level->elements.size(), 5u);
    // Index 3 is the first object after the three of the base map.
    EXPECT_EQ(r.level->elements[3].kind, ElementKind::Decoration);
    // The centre (16, 272) px moved by the offsets is (80, 240), which gives (2.5, 2.5).
    EXPECT_EQ(At(*r.level, 20), (Vector2{2.5f, 2.5f}));
    EXPECT_EQ(r.level->Find(21)->kind, ElementKind::Water);
}

TEST(LevelFileRead, FixtureIsAValidLevel) {
    const auto r = ReadLevelFile(kFixture);
    ASSERT_TRUE(r.Ok()) << Joined(r.faults);
    EXPECT_EQ(r.level->source, kFixture);
    EXPECT_EQ(r.level->settings.title, "Minimal");
    EXPECT_EQ(r.level->Start()->position, (Vector2{5, 2}));
    EXPECT_EQ(r.level->FinishLine()->position, (Vector2{20, 4}));
    EXPECT_EQ(r.level->Find(1)->size, (Vector2{40, 2}));
}

// One row of the table of broken maps: an edit to a fresh valid map, and the single fault that
// edit must cause.
struct BrokenCase {
    const char* label;
    std::function<void(json&)> breakIt;
    const char* expected;  // the whole fault line after "test.tmj: "
};

void AddObject(json& map, json o) { Objects(map).push_back(std::move(o)); }

// Works on its own copy, so an object can be built and given properties in one expression.
json WithProps(json o, std::initializer_list<json> props) {
    AddProps(o, props);
    return o;
}

// Adds the two anchors, ids 11 and 12, and returns the properties that tie a sling to both. Cases
// that want an incomplete or wrong sling ignore the returned list and write their own references.
json Anchors(json& map, double ax, double bx) {
    AddObject(map, Point(11, "anchor", ax, 64));
    AddObject(map, Point(12, "anchor", bx, 128));
    return {Prop("slingPont", "object", 11), Prop("slingPont2", "object", 12)};
}

// In most rows the added object that carries the fault has id 10, with 11 and 12 for anchors it
// needs. The rest of each map has to stay valid, since a second fault would fail the row. The
// texts are compared exactly, so rewording a message in the reader means changing it here too.
const BrokenCase kBroken[] = {
    {"unknown kind", [](json& m) { AddObject(m, Rect(10, "lava", 0, 0, 32, 32)); },
     "object 10: unknown kind \"lava\""},
    {"no kind", [](json& m) { AddObject(m, Rect(10, "", 0, 0, 32, 32)); },
     "object 10: has no kind: set its class (or type) to one of ground, wall, water, hill, spring, rope, sling, "
     "swing, stair, teleport, direction, botjump, finish, start, training, decoration, anchor"},
    {"type and class disagree",
     [](json& m) {
         // The kind is given in both places with different values; neither wins.
         json o = Rect(10, "wall", 0, 0, 32, 32);
         o["class"] = "water";
         AddObject(m, o);
     },
     "object 10: type \"wall\" and class \"water\" disagree"},
    {"sling points share x",
     [](json& m) {
         // Both anchors stand at 64 px, so the shared x is reported as 2 units.
         json refs = Anchors(m, 64, 64);
         json s = Rect(10, "sling", 64, 64, 32, 64);
         s["properties"] = refs;
         AddObject(m, s);
     },
     "object 10: sling points share x (2)"},
    {"sling without second point",
     [](json& m) {
         Anchors(m, 64, 128);
         AddObject(m, WithProps(Rect(10, "sling", 64, 64, 64, 64), {Prop("slingPont", "object", 11)}));
     },
     "object 10: sling has no second point (set \"slingPont2\" to an anchor)"},
    {"sling point not an anchor",
     [](json& m) {
         // Object 3 is the base map's ground: the reference resolves, but to the wrong kind.
         Anchors(m, 64, 128);
         AddObject(m, WithProps(Rect(10, "sling", 64, 64, 64, 64),
                                {Prop("slingPont", "object", 11), Prop("slingPont2", "object", 3)}));
     },
     "object 10: sling point 3 is a ground, not an anchor"},
    {"teleport without exit", [](json& m) { AddObject(m, Rect(10, "teleport", 0, 0, 32, 32)); },
     "object 10: teleport has no exit (set \"exit\" to another teleport)"},
    {"teleport exit unset",
     [](json& m) { AddObject(m, WithProps(Rect(10, "teleport", 0, 0, 32, 32), {Prop("exit", "object", 0)})); },
     "object 10: teleport has no exit (set \"exit\" to another teleport)"},
    {"teleport exit not a teleport",
     [](json& m) { AddObject(m, WithProps(Rect(10, "teleport", 0, 0, 32, 32), {Prop("exit", "object", 3)})); },
     "object 10: teleport exit 3 is a ground, not a teleport"},
    {"teleport exit not in file",
     [](json& m) { AddObject(m, WithProps(Rect(10, "teleport", 0, 0, 32, 32), {Prop("exit", "object", 99)})); },
     "object 10: teleport exit 99 is not an object in this file"},
    {"teleport is its own exit",
     [](json& m) { AddObject(m, WithProps(Rect(10, "teleport", 0, 0, 32, 32), {Prop("exit", "object", 10)})); },
     "object 10: teleport is its own exit"},
    {"exit given as an int",
     [](json& m) { AddObject(m, WithProps(Rect(10, "teleport", 0, 0, 32, 32), {Prop("exit", "int", 3)})); },
     "object 10: property \"exit\" must be of type object, not int"},
    {"swing without pivot", [](json& m) { AddObject(m, Rect(10, "swing", 0, 0, 32, 32)); },
     "object 10: swing has no pivot (set \"pivot\" to an anchor)"},
    {"swing pivot on the swing",
     [](json& m) {
         // The anchor sits at (16, 16) px, the exact centre of the swing, which would leave a
         // swing length of zero.
         AddObject(m, Point(11, "anchor", 16, 16));
         AddObject(m, WithProps(Rect(10, "swing", 0, 0, 32, 32), {Prop("pivot", "object", 11)}));
     },
     "object 10: swing pivot lies on the swing; it hangs from a point above it"},
    {"swing period zero",
     [](json& m) {
         // The pivot is well above the swing here, so the period is the one thing wrong.
         AddObject(m, Point(11, "anchor", 16, 0));
         AddObject(m, WithProps(Rect(10, "swing", 0, 64, 32, 32),
                                {Prop("pivot", "object", 11), Prop("period", "float", 0)}));
     },
     "object 10: property \"period\" = 0 is out of range 0.01..1000000"},
    {"non-convex polygon",
     [](json& m) { AddObject(m, Poly(10, "ground", "polygon", 0, 0, {{0, 0}, {64, 0}, {32, 16}, {64, 64}, {0, 64}})); },
     "object 10: polygon is not convex at point 3"},
    {"self-crossing polygon",
     [](json& m) {
         // A five-pointed star drawn in one stroke. It turns the same way at each corner (the
         // cross products of successive edges run from 5220 to 5335), so a check of the corners
         // alone would call it convex; the crossing has to be found separately.
         AddObject(m, Poly(10, "wall", "polygon", 100, 100,
                           {{0, -50}, {29, 40}, {-48, -15}, {48, -15}, {-29, 40}}));
     },
     "object 10: polygon crosses itself"},
    {"polygon with a straight corner",
     [](json& m) { AddObject(m, Poly(10, "ground", "polygon", 0, 0, {{0, 0}, {32, 0}, {64, 0}, {64, 64}})); },
     "object 10: polygon point 2 lies on a straight line with its neighbours"},
    {"polygon with nine points",
     [](json& m) {
         std::vector<std::pair<double, double>> pts;
         // 0.698 radians is about 40 degrees, so nine steps close a regular nine-sided polygon. It
         // is convex, which leaves the number of points as its only fault.
         for (int i = 0; i < 9; ++i) pts.push_back({64 * std::cos(i * 0.698), 64 * std::sin(i * 0.698)});
         AddObject(m, Poly(10, "ground", "polygon", 100, 100, pts));
     },
     "object 10: polygon has 9 points; it needs 3 to 8"},
    {"polygon of two points",
     [](json& m) { AddObject(m, Poly(10, "ground", "polygon", 0, 0, {{0, 0}, {64, 0}})); },
     "object 10: polygon has 2 points; it needs 3 to 8"},
    {"polyline with a repeated point",
     [](json& m) { AddObject(m, Poly(10, "ground", "polyline", 0, 0, {{0, 0}, {64, 0}, {64, 0.1}})); },
     "object 10: polyline point 2 and point 3 lie closer than 0.01 units"},
    {"zero-size ground", [](json& m) { AddObject(m, Rect(10, "ground", 0, 0, 0, 32)); },
     "object 10: rectangle has a zero or negative size (0 x 32 px)"},
    {"negative-size wall", [](json& m) { AddObject(m, Rect(10, "wall", 0, 0, 32, -32)); },
     "object 10: rectangle has a zero or negative size (32 x -32 px)"},
    {"oval ground",
     [](json& m) {
         // Twice as wide as high; only a circle is accepted as an ellipse.
         json o = Rect(10, "ground", 0, 0, 64, 32);
         o["ellipse"] = true;
         AddObject(m, o);
     },
     "object 10: ellipse must be a circle (equal width and height)"},
    {"rectangular start",
     [](json& m) {
         // Edits the existing start instead of adding one, which would also report a second start.
         // It gets a real size so that its shape is the only complaint.
         json& start = ObjectById(m, 1);
         start.erase("point");
         start["width"] = 32;
         start["height"] = 32;
     },
     "object 1: a start must be a point, not a rectangle"},
    {"polyline rope", [](json& m) { AddObject(m, Poly(10, "rope", "polyline", 0, 0, {{0, 0}, {0, 64}})); },
     "object 10: a rope must be a rectangle, not a polyline"},
    {"no start point", [](json& m) { Objects(m).erase(0); }, "no start point"},
    {"no finish line", [](json& m) { Objects(m).erase(1); }, "no finish line"},
    {"second start point", [](json& m) { AddObject(m, Point(10, "start", 96, 256)); },
     "object 10: a second start point (object 1 is one already)"},
    {"second finish line", [](json& m) { AddObject(m, Rect(10, "finish", 96, 256, 32, 32)); },
     "object 10: a second finish line (object 2 is one already)"},
    {"id used twice", [](json& m) { AddObject(m, Rect(3, "wall", 0, 0, 32, 32)); },
     "object 3: id is used by another object too"},
    {"object without id",
     [](json& m) {
         // With no id to quote, the fault names the layer instead.
         json o = Rect(10, "wall", 0, 0, 32, 32);
         o.erase("id");
         AddObject(m, o);
     },
     "layer \"Track\": an object without a valid id"},
    {"huge coordinate", [](json& m) { AddObject(m, Rect(10, "wall", 1e12, 0, 32, 32)); },
     "object 10: position lies beyond 1000000 units"},
    {"huge size", [](json& m) { AddObject(m, Rect(10, "wall", 0, 0, 1e300, 32)); },
     "object 10: size lies beyond 1000000 units"},
    {"coordinate as text",
     [](json& m) {
         // The text would convert to a number, but the reader wants a JSON number and does not
         // convert.
         json o = Rect(10, "wall", 0, 0, 32, 32);
         o["x"] = "12";
         AddObject(m, o);
     },
     "object 10: \"x\" is not a number"},
    {"up given as a string",
     [](json& m) { AddObject(m, WithProps(Rect(10, "rope", 0, 0, 8, 64), {Prop("up", "string", "true")})); },
     "object 10: property \"up\" must be of type bool, not string"},
    {"declared type does not match value",
     [](json& m) { AddObject(m, WithProps(Rect(10, "rope", 0, 0, 8, 64), {Prop("up", "bool", 1)})); },
     "object 10: property \"up\" is declared bool but its value is not"},
    {"misspelt property",
     [](json& m) { AddObject(m, WithProps(Rect(10, "rope", 0, 0, 8, 64), {Prop("Up", "bool", true)})); },
     "object 10: unknown property \"Up\" for a rope"},
    {"property given twice",
     [](json& m) {
         // Properties are a list, so the repeated name is valid JSON and the reader itself has to
         // notice it.
         AddObject(m, WithProps(Rect(10, "rope", 0, 0, 8, 64), {Prop("up", "bool", true), Prop("up", "bool", false)}));
     },
     "object 10: property \"up\" is given twice"},
    {"chance above 100",
     [](json& m) { AddObject(m, WithProps(Rect(10, "botjump", 0, 0, 32, 32), {Prop("chance", "float", 150)})); },
     "object 10: property \"chance\" = 150 is out of range 0..100"},
    {"tile object",
     [](json& m) {
         // A "gid" marks an object that shows a tile. It is refused even for a decoration with a
         // valid rectangle.
         json o = Rect(10, "decoration", 0, 0, 32, 32);
         o["gid"] = 1;
         AddObject(m, o);
     },
     "object 10: tile objects are not level elements"},
    {"laps zero", [](json& m) { m["properties"] = {Prop("laps", "int", 0)}; },
     "setting \"laps\" = 0 is out of range 1..99"},
    {"laps 100", [](json& m) { m["properties"] = {Prop("laps", "int", 100)}; },
     "setting \"laps\" = 100 is out of range 1..99"},
    {"laps as float", [](json& m) { m["properties"] = {Prop("laps", "float", 2.5)}; },
     "setting \"laps\" must be of type int, not float"},
    {"laps beyond 64 bits", [](json& m) { m["properties"] = {Prop("laps", "int", 18446744073709551615ull)}; },
     "setting \"laps\" = 18446744073709551615 is out of range 1..99"},
    {"timeScale zero", [](json& m) { m["properties"] = {Prop("timeScale", "float", 0)}; },
     "setting \"timeScale\" = 0 is out of range; it must be above 0 and at most 10"},
    {"timeScale eleven", [](json& m) { m["properties"] = {Prop("timeScale", "float", 11)}; },
     "setting \"timeScale\" = 11 is out of range 0..10"},
    {"indexComplexity negative", [](json& m) { m["properties"] = {Prop("indexComplexity", "float", -1)}; },
     "setting \"indexComplexity\" = -1 is out of range 0..100"},
    {"par negative", [](json& m) { m["properties"] = {Prop("par", "float", -3)}; },
     "setting \"par\" = -3 is out of range 0..3600"},
    {"maxLapsPlayer negative", [](json& m) { m["properties"] = {Prop("maxLapsPlayer", "int", -1)}; },
     "setting \"maxLapsPlayer\" = -1 is out of range 0..2147483647"},
    {"unknown setting", [](json& m) { m["properties"] = {Prop("lap", "int", 3)}; },
     "unknown setting \"lap\" for the map"},
    {"bad background colour", [](json& m) { m["backgroundcolor"] = "blue"; },
     "map \"backgroundcolor\" is not a colour like #AARRGGBB"},
    {"isometric map", [](json& m) { m["orientation"] = "isometric"; },
     "map orientation is \"isometric\"; levels must be orthogonal"},
    {"no orientation", [](json& m) { m.erase("orientation"); }, "map has no \"orientation\""},
    {"infinite map", [](json& m) { m["infinite"] = true; },
     "infinite maps are not supported; a level needs a fixed size"},
    {"tilewidth zero", [](json& m) { m["tilewidth"] = 0; },
     "map \"tilewidth\" must be a whole number from 1 to 1000000"},
    {"tilewidth missing", [](json& m) { m.erase("tilewidth"); }, "map has no \"tilewidth\""},
    {"non-square tiles", [](json& m) { m["tileheight"] = 16; },
     "tiles must be square (tilewidth 32, tileheight 16)"},
    {"a tileset file", [](json& m) { m["type"] = "tileset"; }, "not a Tiled map (\"type\" is not \"map\")"},
    {"unknown layer type", [](json& m) { m["layers"].push_back({{"name", "X"}, {"type", "hexlayer"}}); },
     "layer \"X\" has an unknown type \"hexlayer\""},
    {"no layers", [](json& m) { m.erase("layers"); }, "map has no \"layers\""},
};

TEST(LevelFileBroken, EachBrokenFileIsRefusedWithItsOneLine) {
    for (const BrokenCase& c : kBroken) {
        // Built anew for each row, so one edit cannot leak into the next.
        json map = BaseMap();
        c.breakIt(map);
        const auto r = Read(map);
        EXPECT_FALSE(r.Ok()) << c.label;
        // Missing start or layers also means no finish line: expect only the first line then.
        const bool alsoNoFinish = std::string(c.label) == "no layers";
        // Fatal because the next line reads the first fault, which must exist. The exact count
        // also catches follow-on faults, such as a second complaint about the same object.
        ASSERT_EQ(r.faults.size(), alsoNoFinish ? 3u : 1u) << c.label << "\n" << Joined(r.faults);
        EXPECT_EQ(r.faults[0], std::string("test.tmj: ") + c.expected) << c.label;
    }
}

// Pins the order as well as the texts: map settings first, then objects in file order, then what
// the level as a whole lacks.
TEST(LevelFileBroken, EveryFaultGetsItsOwnLine) {
    json map = BaseMap();
    Objects(map).erase(0);
    AddObject(map, Rect(10, "lava", 0, 0, 32, 32));
    AddObject(map, Rect(11, "teleport", 0, 0, 32, 32));
    map["properties"] = {Prop("laps", "int", 0)};
    const auto r = Read(map);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.faults, (std::vector<std::string>{
                            "test.tmj: setting \"laps\" = 0 is out of range 1..99",
                            "test.tmj: object 10: unknown kind \"lava\"",
                            "test.tmj: object 11: teleport has no exit (set \"exit\" to another teleport)",
                            "test.tmj: no start point",
                        }));
}

// The 500 unknown kinds give one fault each. The first 100 are listed and one closing line counts
// the other 400, hence 101 lines. The ids start at 100 to stay clear of the base map's.
TEST(LevelFileBroken, AFloodOfFaultsIsCappedWithACount) {
    json map = BaseMap();
    for (int i = 0; i < 500; ++i) AddObject(map, Rect(100 + i, "lava", 0, 0, 32, 32));
    const auto r = Read(map);
    ASSERT_FALSE(r.Ok());
    ASSERT_EQ(r.faults.size(), 101u);
    EXPECT_EQ(r.faults.back(), "test.tmj: 400 more faults not shown");
}

// Keeps a hostile or broken name from splitting a fault line or flooding it.
TEST(LevelFileBroken, NamesInMessagesAreEscapedAndShortened) {
    json map = BaseMap();
    AddObject(map, Rect(10, std::string("lava\n\x01") + std::string(200, 'x'), 0, 0, 32, 32));
    const auto r = Read(map);
    ASSERT_EQ(r.faults.size(), 1u);
    // The limit counts characters before escaping: "lava", the two control characters and 54 of
    // the x's make 60, then the dots follow. The escapes make the printed text longer than that.
    EXPECT_EQ(r.faults[0], "test.tmj: object 10: unknown kind \"lava\\x0a\\x01" + std::string(54, 'x') + "...\"");
}

TEST(LevelFileJson, FileCutInHalfIsRefusedWithOneLine) {
    const std::string text = ReadText(kFixture);
    // Stops here if the fixture could not be read, as an empty text would give a different fault.
    ASSERT_GT(text.size(), 100u);
    const auto r = ReadLevelJson(text.substr(0, text.size() / 2), "minimal.tmj");
    ASSERT_EQ(r.faults.size(), 1u) << Joined(r.faults);
    // Only the start is compared, so the fixture can change without moving the expected line
    // number.
    EXPECT_TRUE(r.faults[0].starts_with("minimal.tmj: file is cut short (JSON ends at line ")) << r.faults[0];
    // Cut inside a text, too.
    const auto inString = ReadLevelJson(R"({"type":"map","orientation":"ortho)", "m.tmj");
    ASSERT_EQ(inString.faults.size(), 1u);
    // The text has 34 characters, so column 35 is the place just past its end.
    EXPECT_EQ(inString.faults[0], "m.tmj: file is cut short (JSON ends at line 1, column 35)");
}

TEST(LevelFileJson, InvalidJsonNamesThePosition) {
    // The colon after "height" is missing on the third line. The column is left open in the check
    // below.
    const auto r = ReadLevelJson("{\n  \"width\": 10,\n  \"height\" 10\n}", "bad.tmj");
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_TRUE(r.faults[0].starts_with("bad.tmj: invalid JSON at line 3, column ")) << r.faults[0];
    // A NUL byte would end the parse early and hide the rest of the file.
    const auto nul = ReadLevelJson(ReadText(kFixture) + std::string("\0{\"x\": 1}", 9), "nul.tmj");
    // The appended text is built with its length, 9, because a plain C string would end at the
    // leading NUL and add nothing.
    ASSERT_EQ(nul.faults.size(), 1u);
    EXPECT_TRUE(nul.faults[0].starts_with("nul.tmj: invalid JSON at line ")) << nul.faults[0];
    EXPECT_TRUE(nul.faults[0].ends_with(": a NUL byte")) << nul.faults[0];
    // 1e400 is beyond the largest double, about 1.8e308. The syntax is fine, so the message
    // carries the JSON library's own reason and no position.
    const auto big = ReadLevelJson(R"({"width": 1e400})", "big.tmj");
    ASSERT_EQ(big.faults.size(), 1u);
    EXPECT_EQ(big.faults[0], "big.tmj: invalid JSON: number overflow parsing '1e400'");
    // The byte ff cannot occur in UTF-8. The fault must show it as an escape, so that the message
    // itself stays readable text.
    const auto utf = ReadLevelJson("{\"name\": \"\xff\"}", "utf.tmj");
    ASSERT_EQ(utf.faults.size(), 1u);
    EXPECT_NE(utf.faults[0].find("\\xff"), std::string::npos) << utf.faults[0];
    // A file of nothing but white space is reported as empty, not as cut short.
    EXPECT_EQ(ReadLevelJson(" \n", "e.tmj").faults, (std::vector<std::string>{"e.tmj: file is empty"}));
    EXPECT_EQ(ReadLevelJson("[1, 2]", "a.tmj").faults,
              (std::vector<std::string>{"a.tmj: not a Tiled map (no JSON object at the top)"}));
}

TEST(LevelFileJson, MissingFileIsRefusedWithTheSystemReason) {
    const auto r = ReadLevelFile("/nonexistent/level.tmj");
    EXPECT_EQ(r.faults, (std::vector<std::string>{"/nonexistent/level.tmj: cannot be opened: No such file or directory"}));
    // A directory may open and fail only when it is read, depending on the system, so the wording
    // is not pinned, just that there is one fault.
    const auto dir = ReadLevelFile(MANEKEN_TESTS_DIR);
    ASSERT_EQ(dir.faults.size(), 1u);
    EXPECT_FALSE(dir.Ok());
}

// Every cut and a sweep of single-byte changes of a real file: refused or read, never a crash,
// and every line names the file.
TEST(LevelFileJson, DamagedCopiesOfTheFixtureNeverBreakTheReader) {
    const std::string text = ReadText(kFixture);
    const auto check = [](const std::string& damaged) {
        const auto r = ReadLevelJson(damaged, "f.tmj");
        // Exactly one of the two must hold: a level was read, or there are faults to explain why
        // not. Either outcome is fine, as some damage still leaves a valid map.
        EXPECT_NE(r.Ok(), !r.faults.empty());
        // A fatal assertion returns from the lambda only, so the sweep goes on with the next
        // damaged copy.
        for (const auto& line : r.faults) ASSERT_TRUE(line.starts_with("f.tmj: ")) << line;
    };
    // Covers each proper prefix, from the empty text to the file without its last byte.
    for (std::size_t n = 0; n < text.size(); ++n) check(text.substr(0, n));
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can hold.
        if (std::isspace(static_cast<unsigned char>(text[i]))) continue;
        // A digit, a quote that opens or ends a text, a brace that closes an object too early, and
        // the first byte of a two-byte UTF-8 sequence without its second.
        for (const char c : {'0', '"', '}', '\xc3'}) {
            // A fresh copy each time, so no more than one byte differs from the fixture.
            std::string damaged = text;
            damaged[i] = c;
            check(damaged);
        }
    }
}

} // namespace
