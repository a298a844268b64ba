/*
 * Carries out parsed commands against a running World. ScriptPlayer::Next runs commands until one
 * asks for frames and hands that number to its caller, who plays the frames before calling again;
 * RunScript is the caller for runs without a window. Done combines the position, the quit flag and
 * the result, so a quit or a failed command ends the script for good.
 */
#include "common/ScriptRunner.h"

#include <cmath>

#include "common/Dumps.h"
#include "common/GameSession.h"
#include "platform/AdsSystem.h"
#include "platform/Input.h"
#include "platform/MessageText.h"
#include "platform/Trace.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"

namespace mk {
namespace {

std::string Fail(const ScriptCommand& c, const std::string& what) {
    return "line " + std::to_string(c.line) + ": " + what;
}

} // namespace

// Keeps references to both arguments, so the world and the script must outlive the player.
ScriptPlayer::ScriptPlayer(World& world, const ParsedScript& script) : world_(world), script_(script) {}

// Returns 0 at the end of the script but also for a wait that rounds to no frames, so callers must
// ask Done to tell them apart.
long long ScriptPlayer::Next() {
    using K = ScriptCommand::Kind;
    World& world = world_;
    // No frame is played inside this loop: all commands up to the next wait act on the world
    // between the same two frames.
    while (!Done()) {
        const ScriptCommand& c = script_.commands[next_++];
        std::string error;
        switch (c.kind) {
        case K::Wait:
            // Rounds to the nearest frame: 0.5 s gives 30, 0.01 s is 0.6 of a frame and gives 1,
            // 0.005 s is 0.3 and gives 0.
            return std::llround(c.seconds / kHeadlessFrameSeconds);
        case K::Frames:
            return c.count;
        case K::Tap:
            Input::QueueButtonDown("Jump");
            break;
        case K::Click: {
            GameObject* widget = UiPointer::FindWidget(world, c.name);
            if (!widget) {
                error = "click " + Quoted(c.name) + ": no such widget";
                break;
            }
            const std::string why = UiPointer::Of(world).ClickWidget(*widget);
            if (!why.empty()) error = "click " + Quoted(c.name) + ": " + why;
            break;
        }
        case K::Type: {
            GameObject* widget = UiPointer::FindWidget(world, c.name);
            InputField* field = widget ? widget->GetComponent<InputField>() : nullptr;
            if (!field) error = "type " + Quoted(c.name) + ": no such input field";
            else if (!widget->activeInHierarchy()) error = "type " + Quoted(c.name) + ": not shown";
            else if (!field->interactable) error = "type " + Quoted(c.name) + ": not interactable";
            else field->SetText(c.text);
            break;
        }
        case K::Ads:
            if (auto mode = ParseAdNetworkMode(c.name)) world.System<AdsSystem>().SetMode(*mode);
            break;
        case K::Ad: {
            AdsSystem& ads = world.System<AdsSystem>();
            const bool done = c.name == "watch" ? ads.WatchVideo() : ads.CloseVideo();
            if (!done) error = "ad " + c.name + ": no video is showing";
            break;
        }
        case K::Dump:
            Trace::Emit("dump", {{"what", c.name}, {"data", Dump(world, c.name)}});
            break;
        case K::Screenshot:
            if (!SaveScreenshot(world, c.name, &error)) error = "screenshot " + Quoted(c.name) + ": " + error;
            break;
        case K::Quit:
            quit_ = true;
            break;
        }
        // A result that is not ok makes Done true, which ends the loop, so the first error is the
        // one kept.
        if (!error.empty()) result_ = {false, Fail(c, error)};
    }
    return 0;
}

ScriptResult RunScript(GameSession& session, const ParsedScript& script) {
    World& world = session.world();
    ScriptPlayer player(world, script);
    while (!player.Done()) {
        const long long frames = player.Next();
        for (long long i = 0; i < frames; ++i) world.Frame(kHeadlessFrameSeconds);
    }
    return player.Result();
}

} // namespace mk
