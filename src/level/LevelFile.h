#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace mk {

// A level as its Tiled map (.tmj) describes it: plain data, no scene objects. Reading is
// thread-safe, so the loading worker thread can read and check a level while frames go on.
// The format is described for level makers in docs/levels.md.
//
// Coordinates are in units: one tile (the map's tilewidth in pixels) is one unit, x to the
// right, y up, origin at the map's bottom-left corner.

struct LevelSettings {
    float timeScale = 1;        // game clock rate of the level, in (0, 10]
    float indexComplexity = 1;  // bots' jump chance factor, in [0, 100]
    int laps = 3;               // 1..99
    int maxLapsPlayer = 2;      // elimination threshold in laps remaining, >= 0
    std::string title;          // shown on the level's panels; empty: the content's default
    std::string theme;          // background and palette name; empty: the content's default
    std::string winExplosion;   // victory effect template name; empty: the content's default
    std::optional<Color> background;  // the map's own background colour, when set
    float parSeconds = 0;  // a good player's winning time, for the third star; 0: none
};

enum class ElementKind {
    Ground,
    Wall,
    Water,
    Hill,
    Spring,
    Rope,
    Sling,
    Swing,
    StairHorizontal,
    Teleport,
    DirectionMarker,
    JumpBot,
    Finish,
    StartPoint,
    Training,
    Decoration,
    Anchor,  // a named point that slings and swings refer to; builds nothing itself
};

// The kind's name in a level file ("ground", "botjump", ...).
const char* KindName(ElementKind kind);

enum class ElementShape { Rectangle, Ellipse, Point, Polygon, Polyline };

struct LevelElement {
    int id = 0;  // the Tiled object id, unique in the file
    ElementKind kind = ElementKind::Decoration;
    std::string name;
    ElementShape shape = ElementShape::Rectangle;

    // Rectangle and ellipse: the centre. Point: the point. Polygon and polyline: the
    // object's own origin (its points are absolute).
    Vector2 position;
    // Rectangle and ellipse: width and height. Other shapes: zero.
    Vector2 size;
    // Degrees counter-clockwise about `position`, in (-180, 180].
    float rotation = 0;
    // Polygon: 3..8 points, strictly convex, counter-clockwise. Polyline: 2 or more points
    // as drawn, consecutive points apart. Absolute, the rotation already applied.
    std::vector<Vector2> points;

    // Marker values; each matters only for the kinds named.
    bool up = false;          // rope: climbs up
    bool right = false;       // hill (mirrored: sends runners right), sling, teleport,
                              // direction marker, bot jump point
    int exit = 0;             // teleport: id of the exit teleport
    float chance = 50;        // bot jump point, percent
    bool firstJump = false;   // bot jump point
    bool twoJump = false;     // bot jump point
    bool jumpwall = false;    // bot jump point
    int slingAnchorA = 0;     // sling: ids of its two anchors
    int slingAnchorB = 0;
    Vector2 slingA;           // sling: the anchors' positions; their x differ
    Vector2 slingB;
    int pivotAnchor = 0;      // swing: id of its pivot anchor
    Vector2 pivot;            // swing: the point its parent rotates about
    float swingLength = 0;    // swing: distance from the pivot to `position`
    float amplitude = 30;     // swing: degrees either side of the drawn pose
    float period = 2;         // swing: seconds per full swing
    float phase = 0;          // swing: start offset as a fraction of the period, [0, 1]
    std::string text;         // training overlay: hint text; empty: the content's default
    std::string style;        // decoration: art name; empty: the content's default
    std::optional<Color> color;  // decoration
    bool front = false;       // decoration: drawn in front of the runners
};

struct LevelData {
    std::string source;  // the file name used in messages
    std::string sha256;  // of the file's bytes, as read
    LevelSettings settings;
    std::vector<LevelElement> elements;  // in file order (layers depth-first, then objects)
    int tileSize = 0;    // pixels per unit
    Vector2 size;        // the map's width and height in units

    const LevelElement* Find(int id) const;
    // A level that was read has exactly one of each; null only for hand-made data.
    const LevelElement* Start() const;
    const LevelElement* FinishLine() const;
};

// Either the level or the faults that refuse it, one line each:
// "<file>: object <id>: <fault>" or "<file>: <fault>".
struct LevelReadResult {
    std::optional<LevelData> level;
    std::vector<std::string> faults;

    bool Ok() const { return level.has_value(); }
};

LevelReadResult ReadLevelFile(const std::string& path);
LevelReadResult ReadLevelJson(const std::string& text, const std::string& nameForMessages);

} // namespace mk
