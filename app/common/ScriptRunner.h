#pragma once
#include <string>

#include "common/Script.h"

namespace mk {

class GameSession;

// Runs a headless script against a started session at a fixed 1/60 s frame. A command that
// cannot be carried out stops the run: the result holds the message.
struct ScriptResult {
    bool ok = true;
    std::string error;
};

ScriptResult RunScript(GameSession& session, const ParsedScript& script);

inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

} // namespace mk
