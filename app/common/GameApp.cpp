#include "common/GameApp.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "common/FocusPause.h"
#include "common/GameSession.h"
#include "common/ReplayWatch.h"
#include "common/Options.h"
#include "common/ScriptRunner.h"
#include "assembly/ReplayRun.h"
#include "play/menus/MenuManager.h"
#include "platform/AtomicFile.h"
#include "replay/RaceRecorder.h"
#include "platform/Log.h"
#include "platform/MessageText.h"
#include "platform/Trace.h"
#include "platform/audio/AudioSystem.h"
#include "platform/window/Gamepads.h"
#include "platform/window/Window.h"
#include "services/SettingsController.h"

namespace mk {
namespace {

// Far above any script a person or a test writes; a larger file is a mistake, not a script.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Log lines go to the trace too.
class TraceOutput {
public:
    // `eachLine`: a played session's trace is read while it runs, so no line waits in a buffer.
    explicit TraceOutput(std::ostream& out, bool eachLine = false) : out_(out) {
        traceId_ = Trace::AddSink([this, eachLine](const nlohmann::json& line) {
            out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            if (eachLine) out_.flush();
        });
        logId_ = Log::AddSink([](LogLevel level, std::string_view text) {
            Trace::Emit("log", {{"level", level == LogLevel::Error ? "error" : "info"}, {"text", std::string(text)}});
        });
    }
    ~TraceOutput() {
        Log::RemoveSink(logId_);
        Trace::RemoveSink(traceId_);
        out_.flush();
    }

private:
    std::ostream& out_;
    int traceId_ = 0;
    int logId_ = 0;
};

SessionConfig ConfigFrom(const GameOptions& o) {
    SessionConfig c;
    c.dataDir = o.dataDir;
    c.seed = o.seed ? *o.seed
                    : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    c.adsMode = o.adsMode;
    c.levels.levelFile = o.levelFile;
    c.levels.levelsDir = o.levelsDir;
    c.headless = o.headless;
    c.watchOnly = !o.replay.empty();
    return c;
}

// One line on standard error and one in the log (the trace), never the same line twice; paths
// and script lines from outside may hold control bytes.
int Refuse(const std::string& line) {
    const std::string text = Escaped(line, 1000);
    Log::SetEchoToStderr(false);
    Log::Error(text);
    std::fprintf(stderr, "maneken: %s\n", text.c_str());
    return 1;
}

// The script file read and parsed: the empty text when done, else why not.
std::string ReadScript(const std::string& file, ParsedScript& out) {
    const std::string name = Escaped(file, 200);
    std::error_code ec;
    // A folder opens as a stream that reads nothing, which would run as an empty script.
    if (std::filesystem::is_directory(file, ec)) return "the script " + name + " is a folder";
    std::string text;
    if (!ReadWholeFile(file, text, kMaxScriptBytes)) return "cannot read the script " + name;
    if (text.size() > kMaxScriptBytes)
        return "the script " + name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    out = ParseScript(text, name);
    return out.error;
}

// A script played along with a window in real time, a command list per frame; its end is
// traced so whoever watches the trace knows it is over.
class PlayedScript : public FrameSystem {
public:
    PlayedScript(World& world, ParsedScript script, std::string name)
        : script_(std::move(script)), name_(std::move(name)), player_(world, script_) {}
    void PlatformEvents(double realDeltaSeconds) override {
        if (reported_) return;
        // A wait is real time, whatever the display's rate (and while a video holds the game).
        if (waiting_ > 1e-9) {
            waiting_ -= realDeltaSeconds;
            return;
        }
        waiting_ += static_cast<double>(player_.Next()) * Time::kFrameSeconds;
        if (!player_.Done()) return;
        reported_ = true;
        const ScriptResult& r = player_.Result();
        if (!r.ok) Log::Error(name_ + ": " + r.error);
        Trace::Emit("script", {{"ok", r.ok}, {"error", r.error}});
    }

private:
    ParsedScript script_;
    std::string name_;
    ScriptPlayer player_;
    double waiting_ = 0;  // real seconds before the next commands
    bool reported_ = false;
};

// The replay of --replay read, or why not.
std::string ReadReplay(const std::string& file, Replay& out) {
    std::string fault;
    if (!ReadReplayFile(file, out, fault)) return "the replay " + Escaped(file, 200) + " is damaged: " + fault;
    return {};
}

// A watched replay runs until its race is over and a little of what follows is seen.
void WatchToTheEnd(World& world, RaceRecorder& recorder, const std::vector<double>& frameMs) {
    const long long until = world.Clock().frameCount + (recorder.restoreFrom ? recorder.restoreFrom->endFrame : 0) + 60;
    std::size_t next = 0;
    bool begun = false;
    while (world.Clock().frameCount < until && (!begun || recorder.Recording())) {
        if (frameMs.empty()) world.Frame(Time::kFrameSeconds);
        else world.DisplayFrame(frameMs[next++ % frameMs.size()] / 1000.0);
        begun = begun || recorder.Recording();
    }
    for (int i = 0; i < 120; ++i) world.Frame(Time::kFrameSeconds);
}

// Whether the watched race went as recorded, in the log (and the trace).
void ReportWatched(const RaceRecorder& recorder) {
    if (!recorder.restoreFrom) return;
    const ReplayCheck check = CompareRuns(*recorder.restoreFrom, recorder.Current());
    Trace::Emit("replay", {{"verified", check.Verified()}, {"line", check.line}});
    if (!check.Verified()) Log::Error("the replay played differently: " + check.line);
}

int RunHeadless(const GameOptions& o) {
    const std::string scriptName = Escaped(o.script, 200);
    ParsedScript script;
    if (!o.script.empty())
        if (const std::string why = ReadScript(o.script, script); !why.empty()) return Refuse(why);
    Replay replay;
    if (!o.replay.empty())
        if (const std::string why = ReadReplay(o.replay, replay); !why.empty()) return Refuse(why);
    std::ofstream traceFile;
    if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) return Refuse("cannot write the trace " + Escaped(o.trace, 200));
    }
    Log::SetEchoToStderr(!o.trace.empty());  // with the trace on stdout, log lines are in it
    TraceOutput trace(o.trace.empty() ? std::cout : static_cast<std::ostream&>(traceFile));
    GameSession session;
    std::string error;
    if (!session.Start(ConfigFrom(o), error)) return Refuse(error);
    RaceRecorder* watched = nullptr;
    if (!o.replay.empty() && !StartWatching(session, ConfigFrom(o).levels, replay, watched, error)) return Refuse(error);
    ScriptResult result;
    if (!o.script.empty()) result = RunScript(session, script, o.frameMs);
    else if (watched) WatchToTheEnd(session.world(), *watched, o.frameMs);
    if (watched) ReportWatched(*watched);
    const bool saved = session.Shutdown();
    if (!result.ok) return Refuse(scriptName + ": " + result.error);
    return saved ? 0 : 1;
}

int RunWindowed(const GameOptions& o) {
    ParsedScript script;
    if (!o.script.empty()) {
        if (const std::string why = ReadScript(o.script, script); !why.empty()) return Refuse(why);
    }
    // A trace of a played session, as the headless game writes one (the browser test reads it).
    std::ofstream traceFile;
    std::optional<TraceOutput> trace;
    if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) return Refuse("cannot write the trace " + Escaped(o.trace, 200));
        trace.emplace(traceFile, true);
    }
    Replay replay;
    std::string error = o.replay.empty() ? std::string() : ReadReplay(o.replay, replay);
    GameSession session;
    RaceRecorder* watched = nullptr;
    if (error.empty() && session.Start(ConfigFrom(o), error) && !o.replay.empty())
        StartWatching(session, ConfigFrom(o).levels, replay, watched, error);
    if (!error.empty()) {
        // Started from a desktop, standard error is seen by nobody.
        std::fprintf(stderr, "maneken: %s\n", error.c_str());
        Window::ShowMessage("Maneken Race", "The game cannot start: " + error);
        return 1;
    }
    WindowOptions wo;
    wo.screenshotDir = session.DataDir();
    // Open logs its one error line itself (no display, no renderer).
    Window* window = Window::Open(session.world(), wo, &error);
    if (!window) return 1;
    if (!session.Notices().empty()) {
        std::string text;
        for (const std::string& notice : session.Notices()) text += (text.empty() ? "" : "\n\n") + notice;
        Window::ShowMessage("Maneken Race", text, window);
    }
    Gamepads::Open(session.world());
    // Sound only with a window: headless runs never touch the audio device. The first frame
    // shows before the device opens.
    AudioSystem& audio = AudioSystem::Open(session.world(), AudioOptions{.openDevice = true, .openAfterFirstDraw = true});
    World& world = session.world();
    window->escapeFirst = watched != nullptr;
    window->onEscape = [&world, window, watching = watched != nullptr] {
        if (watching) window->RequestQuit();  // a watched replay has nothing to go back to
        else if (MenuManager* menu = world.FindObjectOfType<MenuManager>()) menu->OnBackKey();
    };
    auto openPause = [&world] {
        if (MenuManager* menu = world.FindObjectOfType<MenuManager>()) menu->OpenPauseIfRacing();
    };
    // F11 goes through the settings, so the choice is kept for the next start.
    window->onToggleFullscreen = [&world, window] {
        if (SettingsController* settings = world.FindObjectOfType<SettingsController>())
            settings->ToggleFullscreen();
        else
            window->SetFullscreen(!window->IsFullscreen());
    };
    world.AddSystem(std::make_unique<FocusPause>([window] { return window->HoldsGame(); }, openPause,
                                                 [&audio](bool held) { audio.SetHeld(held); }));
    if (!o.script.empty())
        world.AddSystem(std::make_unique<PlayedScript>(world, std::move(script), Escaped(o.script, 200)));
    window->Run();
    if (watched) ReportWatched(*watched);
    return session.Shutdown() ? 0 : 1;
}

} // namespace

int RunGame(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write then fails with EFBIG and is tried again later,
    // instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const ParsedOptions parsed = ParseGameOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "maneken: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(GameUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(VersionLine("maneken").c_str(), stdout);
        return 0;
    }
    return parsed.options.headless ? RunHeadless(parsed.options) : RunWindowed(parsed.options);
}

} // namespace mk
