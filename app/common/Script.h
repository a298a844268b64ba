#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/PadInput.h"
#include "platform/window/WindowInput.h"

namespace mk {

// One line of a headless script.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Click, Type, Key, Pad, Ads, Ad, Dump, Screenshot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0;   // wait
    int count = 0;        // frames
    std::string name;     // click, type: widget; key, pad: key or button; ads: mode; ad: watch|close; dump: what; screenshot: file
    std::string text;     // type
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "<file>:<line>: <what>"
};

// The names `key` and `pad` take.
struct ScriptKey {
    WindowKey key = WindowKey::Other;
    bool shift = false;
};
struct ScriptPad {
    PadButton button = PadButton::Other;
    bool stick = false;  // a push of the left stick the way `x`, `y` say, then letting go
    float x = 0, y = 0;
};
inline constexpr const char* kScriptKeyNames = "enter space escape tab shift+tab up down left right w backspace";
inline constexpr const char* kScriptPadNames =
    "a b x y start back up down left right stick-up stick-down stick-left stick-right";
std::optional<ScriptKey> ScriptKeyNamed(std::string_view name);
std::optional<ScriptPad> ScriptPadButtonNamed(std::string_view name);

ParsedScript ParseScript(const std::string& text, const std::string& fileName);

} // namespace mk
