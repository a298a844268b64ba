#pragma once
#include <string>
#include <vector>

namespace mk {

// One line of a headless script.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Click, Type, Ads, Ad, Dump, Screenshot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0;   // wait
    int count = 0;        // frames
    std::string name;     // click, type: widget; ads: mode; ad: watch|close; dump: what; screenshot: file
    std::string text;     // type
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "<file>:<line>: <what>"
};

ParsedScript ParseScript(const std::string& text, const std::string& fileName);

} // namespace mk
