/*
 * Collects a level in memory for tests that build scenes without a file. The shape methods append
 * an element through one private helper, which numbers it, and then fill in its geometry. The
 * track methods sit on top of them and add the fields of one kind of element. Elements refer to
 * each other by the returned ids, so an element that names another by id is either built after it
 * or patched later. The finished data is read in place, by reference, from the builder.
 */
#pragma once
// Levels written in code as tools/levels/tiled.py writes them into files, but straight into the
// data the level reader makes of a file: game units, y up, rectangles given by their bottom-left
// and top-right corners, anchors as elements of their own. Nothing is checked, so a test can
// also hand the builders data that no file would pass.
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "level/LevelFile.h"

namespace mk::test {

// Ids are handed out from 1 in order of creation, so a fixed sequence of calls gives the same ids
// each time. Methods that create helper elements use up several ids per call.
class LevelBuilder {
public:
    explicit LevelBuilder(std::string title = "test", float width = 100, float height = 30) {
        // Reads the title before the next line moves it away; swapped, the source would be built
        // from a moved-from string. The default title gives "test.tmj".
        level_.source = title + ".tmj";
        level_.settings.title = std::move(title);
        level_.size = {width, height};
        level_.tileSize = 32;
    }

    LevelSettings& Settings() { return level_.settings; }
    const LevelData& Data() const { return level_; }
    // Looks an element up by id to change it after it was built. The reference points into the
    // element vector, so it must not be kept across a call that adds another element, which may
    // reallocate. An unknown id throws out_of_range.
    LevelElement& Element(int id) {
        for (LevelElement& e : level_.elements)
            if (e.id == id) return e;
        throw std::out_of_range("no element " + std::to_string(id));
    }

    // ---- raw elements; each returns its id ----

    int Rect(ElementKind kind, std::string name, float x0, float y0, float x1, float y1) {
        LevelElement& e = Add(kind, std::move(name), ElementShape::Rectangle);
        // Turns corners into centre and size: Ground(0, 0, 10, 2) gives position (5, 1) and size
        // (10, 2). Corners given in the wrong order keep the same centre but make the size
        // negative.
        e.position = {(x0 + x1) / 2, (y0 + y1) / 2};
        e.size = {x1 - x0, y1 - y0};
        return e.id;
    }
    int Circle(ElementKind kind, std::string name, Vector2 centre, float radius) {
        LevelElement& e = Add(kind, std::move(name), ElementShape::Ellipse);
        e.position = centre;
        // The size holds diameters, so a radius of 0.3 becomes 0.6 by 0.6.
        e.size = {2 * radius, 2 * radius};
        return e.id;
    }
    int Point(ElementKind kind, std::string name, Vector2 at) {
        LevelElement& e = Add(kind, std::move(name), ElementShape::Point);
        e.position = at;
        return e.id;
    }
    // Counter-clockwise, as the reader keeps them.
    int Polygon(ElementKind kind, std::string name, std::vector<Vector2> points) {
        LevelElement& e = Add(kind, std::move(name), ElementShape::Polygon);
        // The first point doubles as the position and must be read before the vector is moved. The
        // list therefore needs at least one point. The points stay in level coordinates, not
        // relative to the position.
        e.position = points.front();
        e.points = std::move(points);
        return e.id;
    }
    int Polyline(ElementKind kind, std::string name, std::vector<Vector2> points) {
        LevelElement& e = Add(kind, std::move(name), ElementShape::Polyline);
        e.position = points.front();
        e.points = std::move(points);
        return e.id;
    }

    // ---- track elements ----

    int Ground(float x0, float y0, float x1, float y1) { return Rect(ElementKind::Ground, "ground", x0, y0, x1, y1); }
    int Wall(float x0, float y0, float x1, float y1) { return Rect(ElementKind::Wall, "wall", x0, y0, x1, y1); }
    int Water(float x0, float y0, float x1, float y1) { return Rect(ElementKind::Water, "water", x0, y0, x1, y1); }
    int Hill(std::vector<Vector2> points, bool right) {
        const int id = Polygon(ElementKind::Hill, "hill", std::move(points));
        Element(id).right = right;
        return id;
    }
    int Spring(float x0, float y0, float x1, float y1) { return Rect(ElementKind::Spring, "spring", x0, y0, x1, y1); }
    // Takes the rope's centre line and widens it to both sides: x = 5 with the default half width
    // spans 4.9 to 5.1.
    int Rope(float x, float y0, float y1, bool up, float halfWidth = 0.1f) {
        const int id = Rect(ElementKind::Rope, "rope", x - halfWidth, y0, x + halfWidth, y1);
        Element(id).up = up;
        return id;
    }
    int Stair(float x0, float y0, float x1, float y1) {
        return Rect(ElementKind::StairHorizontal, "stair", x0, y0, x1, y1);
    }
    // A line from a to b that runners ride; its two anchors sit at the ends.
    int Sling(Vector2 a, Vector2 b, bool right) {
        // The anchors come first because the sling stores their ids. On a new builder they get 1
        // and 2 and the sling gets 3, which is the id returned.
        const int pa = Point(ElementKind::Anchor, "sling start", a);
        const int pb = Point(ElementKind::Anchor, "sling end", b);
        const int id = Polyline(ElementKind::Sling, "sling", {a, b});
        // Taken after the last of the three additions, since an earlier reference could dangle
        // once the vector grows.
        LevelElement& e = Element(id);
        e.right = right;
        e.slingAnchorA = pa;
        e.slingAnchorB = pb;
        e.slingA = a;
        e.slingB = b;
        return id;
    }
    // A seat at `hang` that swings about `pivot` (an anchor).
    int Swing(Vector2 pivot, Vector2 hang, float amplitude = 30, float period = 2, float phase = 0,
              float radius = 0.3f) {
        const int p = Point(ElementKind::Anchor, "swing pivot", pivot);
        const int id = Circle(ElementKind::Swing, "swing", hang, radius);
        LevelElement& e = Element(id);
        e.pivotAnchor = p;
        e.pivot = pivot;
        // The length follows from the two points: a pivot at (5, 10) and a seat at (5, 6) give 4.
        // The seat's circle is centred on the hang point.
        const Vector2 d = hang - pivot;
        e.swingLength = std::sqrt(d.SqrMagnitude());
        e.amplitude = amplitude;
        e.period = period;
        e.phase = phase;
        return id;
    }
    // The default exit of 0 matches no element built here, as ids start at 1.
    int Teleport(float x0, float y0, float x1, float y1, bool right, int exit = 0) {
        const int id = Rect(ElementKind::Teleport, "teleport", x0, y0, x1, y1);
        Element(id).right = right;
        Element(id).exit = exit;
        return id;
    }
    // A one-way portal: runners entering at `entry` (bottom centre) come out at `exit` (centre)
    // running right when `exitRight`; the exit names the entry as its own exit.
    std::pair<int, int> TeleportPair(Vector2 entry, Vector2 exit, bool exitRight, bool entryRight = false,
                                     Vector2 size = {1, 3}) {
        const float w = size.x, h = size.y;
        // The exit is built first so that the entry can be given its id; the link back is patched
        // in below. With the default size, an entry at (10, 2) covers y 2 to 5, while an exit at
        // (30, 8) covers y 6.5 to 9.5.
        const int out = Teleport(exit.x - w / 2, exit.y - h / 2, exit.x + w / 2, exit.y + h / 2, exitRight);
        const int in = Teleport(entry.x - w / 2, entry.y, entry.x + w / 2, entry.y + h, entryRight, out);
        Element(out).exit = in;
        // The entry comes first in the pair although it was created second: on a new builder this
        // returns {2, 1}.
        return {in, out};
    }
    int Direction(float x0, float y0, float x1, float y1, bool right) {
        const int id = Rect(ElementKind::DirectionMarker, right ? "turn right" : "turn left", x0, y0, x1, y1);
        Element(id).right = right;
        return id;
    }
    int BotJump(float x0, float y0, float x1, float y1, bool right, float chance = 50, bool first = false,
                bool two = false, bool wall = false) {
        const int id = Rect(ElementKind::JumpBot, "bot jump", x0, y0, x1, y1);
        LevelElement& e = Element(id);
        e.right = right;
        e.chance = chance;
        e.firstJump = first;
        e.twoJump = two;
        e.jumpwall = wall;
        return id;
    }
    // One unit wide, centred on x: a finish at 90 covers 89.5 to 90.5.
    int Finish(float x, float y0, float y1) { return Rect(ElementKind::Finish, "finish", x - 0.5f, y0, x + 0.5f, y1); }
    int Start(float x, float y) { return Point(ElementKind::StartPoint, "start", {x, y}); }
    int Training(float x0, float y0, float x1, float y1, std::string text = "") {
        const int id = Rect(ElementKind::Training, "training", x0, y0, x1, y1);
        Element(id).text = std::move(text);
        return id;
    }
    int Decoration(float x0, float y0, float x1, float y1, std::string style = "", bool front = false) {
        const int id = Rect(ElementKind::Decoration, "decoration", x0, y0, x1, y1);
        Element(id).style = std::move(style);
        Element(id).front = front;
        return id;
    }

private:
    // The single place where elements are created, which keeps ids unique. Fields not set here
    // keep the defaults of LevelElement. The returned reference holds until the next call.
    LevelElement& Add(ElementKind kind, std::string name, ElementShape shape) {
        LevelElement& e = level_.elements.emplace_back();
        e.id = nextId_++;
        e.kind = kind;
        e.name = std::move(name);
        e.shape = shape;
        return e;
    }

    LevelData level_;
    int nextId_ = 1;
};

} // namespace mk::test
