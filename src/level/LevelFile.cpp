/*
 * Reads a Tiled JSON map into a LevelData, or refuses it with a list of faults. ReadLevelFile
 * loads the bytes and passes them to ReadLevelJson, whose Interpret runs the stages in order:
 * parse, header, settings, layers, links between objects, and the objects that must be single.
 * These stages share one LevelFaults; a failed parse or header ends the run, while the later
 * stages carry on, so that one attempt reports many faults. A level is returned only when no fault
 * was counted.
 */
#include "level/LevelFile.h"
#include "platform/Sha256.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <system_error>

#include <nlohmann/json.hpp>

#include "level/LevelFaults.h"
#include "level/LevelObjectReader.h"
#include "level/LevelShape.h"
#include "level/TiledProperties.h"

namespace mk {

namespace {

using nlohmann::json;

// Levels are a few kilobytes; the cap keeps a wrong path (a device, a huge file) from
// stalling the loading thread.
constexpr std::size_t kMaxFileBytes = 8u << 20;
// Bounds the recursion of ReadLayers: 32 groups may nest, and a group inside the 32nd is refused.
constexpr int kMaxGroupDepth = 32;
// Small enough that a width or height converts to float exactly and a tile size fits an int.
constexpr std::int64_t kMaxMapNumber = 1000000;

// Bytes of a parser message outside printable ASCII, escaped: the message quotes raw input.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        // Through unsigned char, as a plain char may be negative and would then index outside
        // kHex. A newline comes out as \x0a.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// nlohmann's message without its "[json.exception.parse_error.101] parse error at ...: " head.
std::string ParseReason(const std::string& what) {
    std::size_t start = what.find("] ");
    start = start == std::string::npos ? 0 : start + 2;
    const std::size_t colon = what.find(": ", start);
    // The position is cut only from a text that starts with "parse error"; another exception's
    // message may hold a colon of its own and is kept whole.
    if (colon != std::string::npos && what.compare(start, 11, "parse error") == 0) start = colon + 2;
    return Printable(std::string_view(what).substr(start));
}

std::string LineColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<json> Parse(const std::string& text, LevelFaults& faults) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        faults.Map("file is empty");
        return std::nullopt;
    }
    // The JSON parser stops at a NUL byte as at the end: what follows would be dropped unseen.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        // find counts from 0 and LineColumn from 1, hence nul + 1.
        faults.Map("invalid JSON at " + LineColumn(text, nul + 1) + ": a NUL byte");
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        const std::string reason = ParseReason(e.what());
        // Text that simply stops, in the middle of a string too, is reported as cut short, which
        // points to a broken copy rather than a typing error.
        const bool cut = e.byte > text.size() || reason.find("end of input") != std::string::npos ||
                         reason.find("missing closing quote") != std::string::npos;
        if (cut)
            faults.Map("file is cut short (JSON ends at " + LineColumn(text, e.byte) + ")");
        else
            faults.Map("invalid JSON at " + LineColumn(text, e.byte) + ": " + reason);
    } catch (const json::exception& e) {
        // Other parser exceptions, such as a number too large for a double, carry no byte
        // position.
        faults.Map("invalid JSON: " + ParseReason(e.what()));
    }
    return std::nullopt;
}

// A whole number of the map header within 1..kMaxMapNumber.
std::optional<std::int64_t> MapNumber(const json& root, const char* key, LevelFaults& faults) {
    const auto it = root.find(key);
    if (it == root.end()) {
        faults.Map(std::string("map has no \"") + key + "\"");
        return std::nullopt;
    }
    // The unsigned case is compared as unsigned: a value above the signed 64-bit range would turn
    // negative if read as signed. A number written 32.0 is a float to the parser and does not fit.
    const bool fits = it->is_number_integer() &&
                      (it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxMapNumber)
                                                : it->get<std::int64_t>() <= kMaxMapNumber);
    // A value that does not fit becomes 0, so the one test below refuses it together with zero and
    // negative numbers.
    const std::int64_t v = fits ? it->get<std::int64_t>() : 0;
    if (v < 1) {
        faults.Map(std::string("map \"") + key + "\" must be a whole number from 1 to " +
                   std::to_string(kMaxMapNumber));
        return std::nullopt;
    }
    return v;
}

// The map header: orthogonal, finite, square tiles. Without it no coordinate means anything.
std::optional<LevelData> ReadHeader(const json& root, LevelFaults& faults) {
    if (!root.is_object()) {
        faults.Map("not a Tiled map (no JSON object at the top)");
        return std::nullopt;
    }
    // Faults are counted from here, so that all the header checks below can report before the
    // function gives up.
    const std::size_t before = faults.Count();
    // A missing "type" is accepted; only a different one is refused.
    if (const auto type = root.find("type"); type != root.end() && *type != "map") {
        faults.Map("not a Tiled map (\"type\" is not \"map\")");
        return std::nullopt;
    }
    const auto orientation = root.find("orientation");
    if (orientation == root.end() || !orientation->is_string())
        faults.Map("map has no \"orientation\"");
    else if (*orientation != "orthogonal")
        faults.Map("map orientation is " + Quoted(orientation->get<std::string>()) + "; levels must be orthogonal");
    // Anything but a literal false is refused, so 0 or "false" in quotes is a fault too.
    if (const auto infinite = root.find("infinite"); infinite != root.end() && *infinite != false)
        faults.Map("infinite maps are not supported; a level needs a fixed size");
    const auto width = MapNumber(root, "width", faults);
    const auto height = MapNumber(root, "height", faults);
    const auto tileWidth = MapNumber(root, "tilewidth", faults);
    const auto tileHeight = MapNumber(root, "tileheight", faults);
    if (tileWidth && tileHeight && *tileWidth != *tileHeight)
        faults.Map("tiles must be square (tilewidth " + std::to_string(*tileWidth) + ", tileheight " +
                   std::to_string(*tileHeight) + ")");
    // Must come before the numbers are used: a missing or bad one left a fault and an empty
    // optional.
    if (faults.Count() != before) return std::nullopt;

    LevelData data;
    data.tileSize = static_cast<int>(*tileWidth);
    data.size = {static_cast<float>(*width), static_cast<float>(*height)};
    return data;
}

void ReadSettings(const json& root, LevelSettings& s, LevelFaults& faults) {
    if (const auto bg = root.find("backgroundcolor"); bg != root.end()) {
        // A value that is not a string takes the same path as a colour that does not parse: no
        // background, and a fault.
        s.background = bg->is_string() ? ParseTiledColor(bg->get<std::string>()) : std::nullopt;
        if (!s.background) faults.Map("map \"backgroundcolor\" is not a colour like #AARRGGBB");
    }
    const auto it = root.find("properties");
    TiledProperties props(it == root.end() ? nullptr : &*it, "setting",
                          [&](const std::string& text) { faults.Map(text); });
    // The lower limit of timeScale is open: a clock that stands still never ends a race.
    if (const auto t = props.Number("timeScale", 0, 10)) {
        // Judged as the engine will hold it: a tiny double rounds to a float 0.
        if (static_cast<float>(*t) > 0)
            s.timeScale = static_cast<float>(*t);
        else
            faults.Map("setting \"timeScale\" = " + NumberLabel(*t) +
                       " is out of range; it must be above 0 and at most 10");
    }
    // When no value comes back, the field keeps what LevelSettings starts with; the same holds for
    // laps, maxLapsPlayer and the par time.
    s.indexComplexity = static_cast<float>(props.Number("indexComplexity", 0, 100).value_or(s.indexComplexity));
    s.laps = props.Int("laps", 1, 99).value_or(s.laps);
    s.maxLapsPlayer = props.Int("maxLapsPlayer", 0, std::numeric_limits<int>::max()).value_or(s.maxLapsPlayer);
    s.title = props.String("title").value_or("");
    s.theme = props.String("theme").value_or("");
    s.winExplosion = props.String("winExplosion").value_or("");
    s.parSeconds = static_cast<float>(props.Number("par", 0, 3600).value_or(s.parSeconds));
    // Comes last, once each setting has been asked for.
    props.ReportUnread("the map");
}

// What the layers yielded. An id in kinds but without an element belongs to a faulty object, so a
// link to it can be told from a link to an id that is nowhere in the file.
struct Collected {
    std::vector<LevelElement> elements;
    std::map<int, std::optional<ElementKind>> kinds;  // every id met, faulty objects included
};

// An absent offset is 0; an empty result means a fault was reported and the layer must be skipped.
std::optional<double> LayerOffset(const json& layer, const char* key, const std::string& name, LevelFaults& faults) {
    const auto it = layer.find(key);
    if (it == layer.end()) return 0.0;
    if (!it->is_number()) {
        faults.Map("layer " + Quoted(name) + ": \"" + key + "\" is not a number");
        return std::nullopt;
    }
    return it->get<double>();
}

// Walks the layers depth first, adding each layer's offset to those of the groups around it: a
// group at offsetx 32 holding a layer at 16 shifts its objects by 48. A faulty layer is reported
// and skipped, and its neighbours are still read.
void ReadLayers(const json& layers, const MapFrame& frame, double offsetX, double offsetY, int depth,
                Collected& out, LevelFaults& faults) {
    if (!layers.is_array()) {
        faults.Map("\"layers\" is not an array");
        return;
    }
    for (const json& layer : layers) {
        if (!layer.is_object()) {
            faults.Map("an entry of \"layers\" is not an object");
            continue;
        }
        const auto nameIt = layer.find("name");
        const std::string name = nameIt != layer.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
        const auto typeIt = layer.find("type");
        const std::string type = typeIt != layer.end() && typeIt->is_string() ? typeIt->get<std::string>() : "";
        const auto dx = LayerOffset(layer, "offsetx", name, faults);
        const auto dy = LayerOffset(layer, "offsety", name, faults);
        // Both offsets were read first, so a layer with two bad ones gets two lines. This also
        // holds for art layers, whose offsets are checked before they are passed over.
        if (!dx || !dy) continue;
        if (type == "tilelayer" || type == "imagelayer") continue;  // art only; levels draw from shapes
        if (type == "group") {
            if (depth >= kMaxGroupDepth) {
                faults.Map("layer " + Quoted(name) + ": groups nest deeper than " + std::to_string(kMaxGroupDepth));
                continue;
            }
            // A group with no "layers" counts as empty, not as a fault; an object layer with no
            // "objects" is treated alike.
            const auto children = layer.find("layers");
            if (children != layer.end())
                ReadLayers(*children, frame, offsetX + *dx, offsetY + *dy, depth + 1, out, faults);
            continue;
        }
        if (type != "objectgroup") {
            faults.Map("layer " + Quoted(name) + " has an unknown type " + Quoted(type));
            continue;
        }
        const auto objects = layer.find("objects");
        if (objects == layer.end()) continue;
        if (!objects->is_array()) {
            faults.Map("layer " + Quoted(name) + ": \"objects\" is not an array");
            continue;
        }
        for (const json& object : *objects) {
            ObjectReadResult r = ReadLevelObject(object, frame, offsetX + *dx, offsetY + *dy, name, faults);
            // 0 means the object has no usable id. Keeping it out of kinds also lets CheckSingles
            // use 0 for none found.
            if (r.id == 0) continue;
            // Registered even when the object gave no element. For a repeated id the first object
            // stays and the later one is dropped.
            if (!out.kinds.emplace(r.id, r.kind).second) {
                faults.Object(r.id, "id is used by another object too");
                continue;
            }
            if (r.element) out.elements.push_back(std::move(*r.element));
        }
    }
}

// A reference must name an object of this file of the wanted kind. Faulty targets were
// reported already and pass silently. Returns the target's element when it is sound.
const LevelElement* Resolve(int from, int target, ElementKind wanted, const char* what, const Collected& c,
                            const std::map<int, std::size_t>& index, LevelFaults& faults) {
    if (target == 0) return nullptr;  // reported as missing by the object itself
    const auto k = c.kinds.find(target);
    if (k == c.kinds.end()) {
        faults.Object(from, std::string(what) + " " + std::to_string(target) + " is not an object in this file");
        return nullptr;
    }
    // The target is there but its kind is unknown, so it cannot be judged.
    if (!k->second) return nullptr;
    if (*k->second != wanted) {
        faults.Object(from, std::string(what) + " " + std::to_string(target) + " is " + WithArticle(*k->second) +
                                ", not " + WithArticle(wanted));
        return nullptr;
    }
    // A target of the right kind can still lack an element; the caller gets null and skips its
    // geometry.
    const auto i = index.find(target);
    // Points into c.elements, so it holds only while that vector does not grow; CheckLinks changes
    // fields and adds nothing.
    return i == index.end() ? nullptr : &c.elements[i->second];
}

// Checks references between objects and copies the anchors' positions into slings and swings. It
// has to run after all layers are read, because an object may name one that comes later in the
// file.
void CheckLinks(Collected& c, LevelFaults& faults) {
    std::map<int, std::size_t> index;
    for (std::size_t i = 0; i < c.elements.size(); ++i) index.emplace(c.elements[i].id, i);
    for (LevelElement& e : c.elements) {
        switch (e.kind) {
        case ElementKind::Teleport:
            // Tested apart, since a teleport naming itself has the right kind and would pass
            // Resolve.
            if (e.exit == e.id)
                faults.Object(e.id, "teleport is its own exit");
            else
                Resolve(e.id, e.exit, ElementKind::Teleport, "teleport exit", c, index, faults);
            break;
        case ElementKind::Sling: {
            // Two missing points are both 0 and also equal; the test for 0 keeps them from being
            // called the same anchor.
            if (e.slingAnchorA != 0 && e.slingAnchorA == e.slingAnchorB) {
                faults.Object(e.id, "sling points are the same anchor");
                break;
            }
            const LevelElement* a = Resolve(e.id, e.slingAnchorA, ElementKind::Anchor, "sling point", c, index, faults);
            const LevelElement* b = Resolve(e.id, e.slingAnchorB, ElementKind::Anchor, "sling point", c, index, faults);
            // Both points were resolved before this test, so two bad references give two faults.
            if (!a || !b) break;
            e.slingA = a->position;
            e.slingB = b->position;
            // The runner rides the line through both points; with a shared x it has no slope.
            if (!std::isfinite(e.slingA.x) || !std::isfinite(e.slingB.x) ||
                std::abs(static_cast<double>(e.slingA.x) - e.slingB.x) < 1e-6)
                faults.Object(e.id, "sling points share x (" + NumberLabel(e.slingA.x) + ")");
            break;
        }
        case ElementKind::Swing: {
            const LevelElement* p = Resolve(e.id, e.pivotAnchor, ElementKind::Anchor, "swing pivot", c, index, faults);
            if (!p) break;
            e.pivot = p->position;
            // A swing at (13, 8) with its pivot at (10, 12) gets the length 5, from sides 3 and 4.
            const double length = std::hypot(static_cast<double>(e.position.x) - e.pivot.x,
                                              static_cast<double>(e.position.y) - e.pivot.y);
            if (length < kMinGapUnits)
                faults.Object(e.id, "swing pivot lies on the swing; it hangs from a point above it");
            // Set even when too short; the fault above already makes Interpret refuse the level.
            e.swingLength = static_cast<float>(length);
            break;
        }
        default:
            break;
        }
    }
}

// One start point, one finish line and at most one training overlay.
void CheckSingles(const Collected& c, LevelFaults& faults) {
    struct Single {
        ElementKind kind;
        const char* what;
        bool required;
        // The id kept as the rightful one; 0 while none is found.
        int first = 0;
    };
    Single singles[] = {{ElementKind::StartPoint, "start point", true},
                        {ElementKind::Finish, "finish line", true},
                        {ElementKind::Training, "training overlay", false}};
    for (Single& s : singles) {
        // The map runs in rising id order, so the lowest id is kept: with start points 7 and 3,
        // object 7 is reported as the second, whatever their order in the file.
        for (const auto& [id, kind] : c.kinds) {
            if (kind != s.kind) continue;
            if (s.first == 0)
                s.first = id;
            else
                faults.Object(id, std::string("a second ") + s.what + " (object " + std::to_string(s.first) +
                                      " is one already)");
        }
        if (s.required && s.first == 0) faults.Map(std::string("no ") + s.what);
    }
}

std::optional<LevelData> Interpret(const std::string& text, const std::string& file, LevelFaults& faults) {
    const auto root = Parse(text, faults);
    if (!root) return std::nullopt;
    auto data = ReadHeader(*root, faults);
    if (!data) return std::nullopt;
    data->source = file;
    // Taken over the raw text, so a change in spacing alone gives another digest.
    data->sha256 = Sha256Hex(text);
    ReadSettings(*root, data->settings, faults);

    // The frame holds the tile size and the map's height in pixels: 20 rows of 32 give 640.
    const MapFrame frame{static_cast<double>(data->tileSize), static_cast<double>(data->size.y) * data->tileSize};
    Collected c;
    if (const auto layers = root->find("layers"); layers != root->end())
        ReadLayers(*layers, frame, 0, 0, 0, c, faults);
    else
        faults.Map("map has no \"layers\"");
    // Both checks run even after layer faults, to report what they can about the rest.
    CheckLinks(c, faults);
    CheckSingles(c, faults);
    // The one gate for settings, layers and checks, none of which returns a failure of its own.
    if (faults.Count() > 0) return std::nullopt;
    // Moved last: CheckLinks fills in sling and swing geometry on these elements, and the checks
    // still need them in place.
    data->elements = std::move(c.elements);
    return data;
}

LevelReadResult Refused(LevelFaults& faults) { return {std::nullopt, faults.Take()}; }

} // namespace

// The pointer leads into elements and ends with them; null when no element has the id.
const LevelElement* LevelData::Find(int id) const {
    for (const LevelElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

// CheckSingles refuses a file without a start point, so null is mainly for a LevelData built some
// other way or still empty. FinishLine works alike.
const LevelElement* LevelData::Start() const {
    for (const LevelElement& e : elements)
        if (e.kind == ElementKind::StartPoint) return &e;
    return nullptr;
}

const LevelElement* LevelData::FinishLine() const {
    for (const LevelElement& e : elements)
        if (e.kind == ElementKind::Finish) return &e;
    return nullptr;
}

// Works on text already in memory, with the name used for messages and as the level's source.
// Exceptions derived from std::exception end as a fault line, so the caller gets either a level or
// a refusal.
LevelReadResult ReadLevelJson(const std::string& text, const std::string& nameForMessages) {
    LevelFaults faults(nameForMessages);
    try {
        auto data = Interpret(text, nameForMessages, faults);
        if (data && faults.Count() == 0) return {std::move(data), {}};
    } catch (const std::bad_alloc&) {
        faults.Map("too large to read");
    } catch (const std::exception& e) {
        // Every access above is checked first; this only keeps a reader slip from taking the game down.
        faults.Map(std::string("cannot be read: ") + Printable(e.what()));
    }
    return Refused(faults);
}

LevelReadResult ReadLevelFile(const std::string& path) {
    LevelFaults faults(path);
    // The error number arrives as a value, taken before the message is built, since building it
    // could change errno.
    const auto openFault = [&](const char* what, int err) {
        faults.Map(std::string(what) + ": " + std::error_code(err, std::generic_category()).message());
        return Refused(faults);
    };
    // Binary mode keeps the bytes as stored, so the digest and the reported positions match the
    // file. The pointer closes the file on each way out.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return openFault("cannot be opened", errno);
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        // fread gives 0 at the end and on an error alike; ferror after the loop tells them apart.
        if (n == 0) break;
        // Tested before appending, so the text never grows past the cap, and a source without an
        // end stops here.
        if (text.size() + n > kMaxFileBytes) {
            faults.Map("is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB; not a level");
            return Refused(faults);
        }
        text.append(buffer, n);
    }
    // Without this test a read that failed halfway would go on to the parser and be reported as a
    // file cut short.
    if (std::ferror(file.get())) return openFault("cannot be read", errno);
    return ReadLevelJson(text, path);
}

} // namespace mk
