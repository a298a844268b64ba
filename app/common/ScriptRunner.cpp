/*
 * Plays a parsed script against a world by alternating commands and frames. `ScriptPlayer::Next`
 * carries out commands until one asks for time to pass, and returns that wait as a number of
 * logical frames. `RunScript` then moves the world on by that much, in fixed steps or in the given
 * display intervals, and calls `Next` again. A failed command stores its message in the result,
 * which makes `Done` true and ends both loops.
 */
#include "common/ScriptRunner.h"

#include <cmath>

#include "common/Dumps.h"
#include "common/GameSession.h"
#include "platform/AdsSystem.h"
#include "platform/Input.h"
#include "platform/MessageText.h"
#include "platform/Time.h"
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

// World and script are held by reference, so both must outlive the player.
ScriptPlayer::ScriptPlayer(World& world, const ParsedScript& script)
    : world_(world), script_(script), keys_(world), pad_(world) {}

long long ScriptPlayer::Next() {
    using K = ScriptCommand::Kind;
    World& world = world_;
    WindowInput& keys = keys_;
    PadInput& pad = pad_;
    while (!Done()) {
        // `next_` moves on before the command runs, so after a wait returns, the following call
        // starts at the command behind it.
        const ScriptCommand& c = script_.commands[next_++];
        std::string error;
        switch (c.kind) {
        case K::Wait:
            // Rounded to the nearest frame: a wait under half a frame gives 0, and the script goes
            // straight on.
            return std::llround(c.seconds / Time::kFrameSeconds);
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
            // A missing widget also leaves `field` null, so this test has to come first: the
            // branches below use both pointers.
            if (!field) error = "type " + Quoted(c.name) + ": no such input field";
            else if (!widget->activeInHierarchy()) error = "type " + Quoted(c.name) + ": not shown";
            else if (!field->interactable) error = "type " + Quoted(c.name) + ": not interactable";
            else field->SetText(c.text);
            break;
        }
        case K::Key:
            if (auto k = ScriptKeyNamed(c.name)) keys.KeyDown(k->key, false, false, k->shift);
            break;
        case K::Pad:
            if (auto p = ScriptPadButtonNamed(c.name)) {
                if (p->stick) {
                    // The push and the return to centre both come before the next frame, so the
                    // stick is not left tilted for later commands.
                    pad.Stick(p->x, p->y);
                    pad.Stick(0, 0);
                } else {
                    pad.ButtonDown(p->button);
                    pad.ButtonUp(p->button);
                }
            }
            break;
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
        // Clearing `ok` makes `Done` true, so no later command runs.
        if (!error.empty()) result_ = {false, Fail(c, error)};
    }
    return 0;
}

ScriptResult RunScript(GameSession& session, const ParsedScript& script, const std::vector<double>& displayFrameMs) {
    World& world = session.world();
    ScriptPlayer player(world, script);
    std::size_t nextInterval = 0;
    double ranAhead = 0;  // real seconds the display frames ran past the last wait
    while (!player.Done()) {
        const long long frames = player.Next();
        if (displayFrameMs.empty()) {
            for (long long i = 0; i < frames; ++i) world.Frame(Time::kFrameSeconds);
            continue;
        }
        // A wait is real time, so it ends even while a video holds the game.
        double owed = static_cast<double>(frames) * Time::kFrameSeconds - ranAhead;
        while (owed > 1e-9) {
            // The index carries on from one wait to the next: with intervals 16 and 17, a wait
            // that ended on 16 is followed by one that begins with 17.
            const double seconds = displayFrameMs[nextInterval++ % displayFrameMs.size()] / 1000.0;
            world.DisplayFrame(seconds);
            owed -= seconds;
        }
        // With 300 ms intervals, a wait of 1 s takes four display frames, 1.2 s in all. The 0.2 s
        // too many is kept here, and a second wait of 1 s then owes only 0.8 s.
        ranAhead = -owed;
    }
    return player.Result();
}

} // namespace mk
