#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"

namespace mk {

// The custom properties of a Tiled map or object: an array of {name, type, value}.
// Every read checks the declared type and the value; a fault is reported once and the read
// gives nothing, so the caller falls back to its default and the file is refused anyway.
// A property without "type" (hand-written files) takes the type its JSON value has.
class TiledProperties {
public:
    using Report = std::function<void(const std::string&)>;

    // `what` names a property in messages: "property" for objects, "setting" for the map.
    TiledProperties(const nlohmann::json* array, std::string what, Report report);

    bool Present(std::string_view name) const;

    std::optional<bool> Bool(std::string_view name);
    // "float" or "int", within [min, max].
    std::optional<double> Number(std::string_view name, double min, double max);
    // "int" only, within [min, max].
    std::optional<int> Int(std::string_view name, int min, int max);
    std::optional<std::string> String(std::string_view name);
    // "object": the referenced object's id; 0 means the reference is unset.
    std::optional<int> ObjectRef(std::string_view name);
    // "color"; an empty value means unset and gives nothing without a fault.
    std::optional<Color> ColorValue(std::string_view name);

    // Reports every property that no read asked for: a misspelt name must not pass silently.
    void ReportUnread(std::string_view owner);

private:
    struct Entry {
        std::string type;
        const nlohmann::json* value = nullptr;
        bool read = false;
    };

    Entry* Take(std::string_view name, std::string_view wantedType);
    void Fault(std::string_view name, const std::string& text);

    std::string what_;
    Report report_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// Tiled's "#AARRGGBB" or "#RRGGBB".
std::optional<Color> ParseTiledColor(std::string_view text);

} // namespace mk
