#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "level/LevelFaults.h"
#include "level/LevelFile.h"
#include "level/LevelShape.h"

namespace mk {

struct ObjectReadResult {
    int id = 0;                           // 0: the object has no usable id
    std::optional<ElementKind> kind;      // known even when the rest of the object is faulty
    std::optional<LevelElement> element;  // only when the object itself is sound
};

// Reads one object of an object layer: id, kind, shape and marker properties. Faults that
// need other objects (references, counts) are left to the caller. `layerName` places an
// object without an id in messages.
ObjectReadResult ReadLevelObject(const nlohmann::json& object, const MapFrame& frame, double offsetXPx,
                                 double offsetYPx, const std::string& layerName, LevelFaults& faults);

// "a wall", "an anchor".
std::string WithArticle(ElementKind kind);

// The kind whose file name is `name`, if any.
std::optional<ElementKind> KindFromName(const std::string& name);

} // namespace mk
