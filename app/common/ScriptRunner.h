#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/Script.h"
#include "platform/window/PadInput.h"
#include "platform/window/WindowInput.h"

namespace mk {

class GameSession;

// Runs a headless script against a started session, one logical frame at a time, or, given
// display-frame intervals (milliseconds, used in turn), as a window would run it: each display
// frame runs the logical frames real time owes. A command that cannot be carried out stops the
// run: the result holds the message.
struct ScriptResult {
    bool ok = true;
    std::string error;
};

ScriptResult RunScript(GameSession& session, const ParsedScript& script,
                       const std::vector<double>& displayFrameMs = {});

class World;

// A script carried out between frames, by the headless loop or while a window plays in real
// time: each call runs commands up to the next wait and says how many frames that wait is.
class ScriptPlayer {
public:
    ScriptPlayer(World& world, const ParsedScript& script);
    long long Next();
    bool Done() const { return quit_ || !result_.ok || next_ >= script_.commands.size(); }
    const ScriptResult& Result() const { return result_; }
    // The script said `quit`: whoever plays it ends the game.
    bool QuitAsked() const { return quit_; }

private:
    World& world_;
    const ParsedScript& script_;
    WindowInput keys_;
    PadInput pad_;
    std::size_t next_ = 0;
    bool quit_ = false;
    ScriptResult result_;
};

} // namespace mk
