/*
 * Holds a Tiled "properties" array as named, type-checked entries and hands out their values on
 * request. The constructor reports and drops malformed items and keeps pointers into the JSON,
 * which must therefore outlive this object. The typed getters go through Take, which marks the
 * entry as read and checks its type; they return nullopt for an absent property as well as for a
 * faulty one, and the faulty one has been reported by then. ReportUnread belongs after the last
 * getter, because it reports each entry that none of them asked for.
 */
#include "level/TiledProperties.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "level/LevelFaults.h"

namespace mk {

namespace {

using nlohmann::json;

// The Tiled type a JSON value would have if the file does not say.
std::string InferredType(const json& v) {
    if (v.is_boolean()) return "bool";
    // Integers have to be tested before is_number, which is true for them too.
    if (v.is_number_integer()) return "int";
    if (v.is_number()) return "float";
    if (v.is_string()) return "string";
    if (v.is_object()) return "class";
    // Arrays also end up here. ValueFits knows no "null" type, so such a value is reported and
    // dropped.
    return "null";
}

bool KnownType(std::string_view t) {
    return t == "string" || t == "int" || t == "float" || t == "bool" || t == "color" ||
           t == "file" || t == "object" || t == "class";
}

// Whether the JSON value fits the declared Tiled type.
bool ValueFits(const std::string& type, const json& v) {
    if (type == "bool") return v.is_boolean();
    if (type == "int" || type == "object") return v.is_number_integer();
    // A float may be written without a fraction, so 2 fits it, while 2.0 does not fit an int.
    if (type == "float") return v.is_number();
    if (type == "string" || type == "file" || type == "color") return v.is_string();
    if (type == "class") return v.is_object();
    return false;
}

// Expects an integer value. Unsigned values beyond the int64 range give nullopt instead of
// wrapping to a negative number.
std::optional<std::int64_t> AsInt64(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// `what` is the noun used in messages, such as "property". A null `array` is an empty set and no
// fault; a bad item is reported and skipped, so the remaining ones are still read.
TiledProperties::TiledProperties(const json* array, std::string what, Report report)
    : what_(std::move(what)), report_(std::move(report)) {
    if (!array) return;
    if (!array->is_array()) {
        report_("\"properties\" must be an array");
        return;
    }
    for (const json& item : *array) {
        const auto name = item.is_object() ? item.find("name") : json::const_iterator{};
        if (!item.is_object() || name == item.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            report_("a " + what_ + " without a name");
            continue;
        }
        const std::string& key = name->get_ref<const std::string&>();
        const auto value = item.find("value");
        if (value == item.end()) {
            Fault(key, "has no value");
            continue;
        }
        std::string type;
        const auto declared = item.find("type");
        if (declared == item.end()) {
            type = InferredType(*value);
        } else if (!declared->is_string() || !KnownType(declared->get_ref<const std::string&>())) {
            Fault(key, "has an unknown type");
            continue;
        } else {
            type = declared->get<std::string>();
        }
        if (!ValueFits(type, *value)) {
            Fault(key, "is declared " + type + " but its value is not");
            continue;
        }
        // emplace leaves an existing entry alone, so the first of two equal names keeps its value
        // and the second is reported.
        if (!entries_.emplace(key, Entry{type, &*value, false}).second) Fault(key, "is given twice");
    }
}

// Knows only entries the constructor accepted: a property dropped there counts as absent, while
// one of the wrong type for its getter is still present.
bool TiledProperties::Present(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

void TiledProperties::Fault(std::string_view name, const std::string& text) {
    report_(what_ + " " + Quoted(name) + " " + text);
}

TiledProperties::Entry* TiledProperties::Take(std::string_view name, std::string_view wantedType) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    // Marked before the type check, so a property of the wrong type gets that one fault and is not
    // reported as unknown as well.
    e.read = true;
    // An int is accepted where a float is wanted, never the other way round: Number takes 50
    // declared as int, but Int refuses 50.0 declared as float.
    const bool numberWanted = wantedType == "float";
    if (e.type != wantedType && !(numberWanted && e.type == "int")) {
        Fault(name, "must be of type " + std::string(wantedType) + ", not " + e.type);
        return nullptr;
    }
    return &e;
}

std::optional<bool> TiledProperties::Bool(std::string_view name) {
    const Entry* e = Take(name, "bool");
    if (!e) return std::nullopt;
    return e->value->get<bool>();
}

std::optional<double> TiledProperties::Number(std::string_view name, double min, double max) {
    const Entry* e = Take(name, "float");
    if (!e) return std::nullopt;
    const double v = e->value->get<double>();
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(v >= min && v <= max)) {
        Fault(name, "= " + NumberLabel(v) + " is out of range " + NumberLabel(min) + ".." + NumberLabel(max));
        return std::nullopt;
    }
    return v;
}

std::optional<int> TiledProperties::Int(std::string_view name, int min, int max) {
    const Entry* e = Take(name, "int");
    if (!e) return std::nullopt;
    const auto v = AsInt64(*e->value);
    // The bounds are compared in 64 bits, so the narrowing below cannot change the value.
    if (!v || *v < min || *v > max) {
        Fault(name, "= " + e->value->dump() + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<std::string> TiledProperties::String(std::string_view name) {
    const Entry* e = Take(name, "string");
    if (!e) return std::nullopt;
    return e->value->get<std::string>();
}

std::optional<int> TiledProperties::ObjectRef(std::string_view name) {
    const Entry* e = Take(name, "object");
    if (!e) return std::nullopt;
    const auto v = AsInt64(*e->value);
    // 0 passes, as Tiled writes it for a reference that points at nothing; whether that is allowed
    // is up to the caller.
    if (!v || *v < 0 || *v > std::numeric_limits<int>::max()) {
        Fault(name, "is not a valid object id");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<Color> TiledProperties::ColorValue(std::string_view name) {
    const Entry* e = Take(name, "color");
    if (!e) return std::nullopt;
    const std::string& text = e->value->get_ref<const std::string&>();
    // An empty text means the colour was left unset, so it gives no value and no fault.
    if (text.empty()) return std::nullopt;
    auto c = ParseTiledColor(text);
    if (!c) Fault(name, "is not a colour like #AARRGGBB");
    return c;
}

void TiledProperties::ReportUnread(std::string_view owner) {
    for (const auto& [name, e] : entries_)
        if (!e.read) report_("unknown " + what_ + " " + Quoted(name) + " for " + std::string(owner));
}

// Accepts #RRGGBB and #AARRGGBB, in either letter case; any other length or character gives
// nullopt.
std::optional<Color> ParseTiledColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channel[4] = {1, 1, 1, 1};  // a r g b
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Pairs fill the array from its end, so three pairs start at red and leave alpha at 1.
        // "#FF8000" gives red 1, green 128 / 255 (about 0.5) and blue 0.
        channel[4 - count + i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    // Tiled puts alpha first; here it moves to the last place.
    return Color{channel[1], channel[2], channel[3], channel[0]};
}

} // namespace mk
