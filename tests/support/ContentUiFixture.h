#pragma once
// The game as the program starts it, in the test's own process: a World with a preference file
// in a fresh folder, the kept event bus, the real scene list (menu and the shipped levels) and
// the menu scene loaded. Widgets are clicked the way the headless script does it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GameSession.h"
#include "content/scenes/GameScenes.h"
#include "core/PrefKeys.h"
#include "core/EventAggregator.h"
#include "platform/AdsSystem.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Trace.h"
#include "platform/Translation.h"
#include "platform/World.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPointer.h"
#include "NoDisplay.h"
#include "TempDirs.h"

namespace mk::test {

inline constexpr double kFrame = mk::Time::kFrameSeconds;

using mk::test::NoDisplay;

// Trace lines of one kind, as the program writes them.
struct TraceCapture {
    std::vector<nlohmann::json> lines;
    int sink = 0;
    TraceCapture() {
        sink = Trace::AddSink([this](const nlohmann::json& line) { lines.push_back(line); });
    }
    ~TraceCapture() { Trace::RemoveSink(sink); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> Names(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.value("kind", "") == kind && l.contains("name")) out.push_back(l["name"]);
        return out;
    }
    int Count(const std::string& kind, const std::string& name) const {
        int n = 0;
        for (const auto& l : lines) n += l.value("kind", "") == kind && l.value("name", "") == name;
        return n;
    }
};

struct UiGame {
    NoDisplay noDisplay;
    TraceCapture trace;
    std::string dataDir;
    GameSession session;
    World* world = nullptr;

    // `levels` replaces the shipped level set (a folder, or one file when it ends in .tmj);
    // `language` is the one chosen in the settings, as a player would have left it.
    explicit UiGame(const std::string& name, std::uint64_t seed = 7, const std::string& levels = {},
                    const std::string& language = {}) {
        Log::SetEchoToStderr(false);
        dataDir = FreshDir(name);
        if (!language.empty()) std::ofstream(dataDir + "/settings.json") << nlohmann::json{{"language", language}}.dump();
        SessionConfig config;
        config.dataDir = dataDir;
        config.seed = seed;
        config.headless = true;
        if (levels.size() > 4 && levels.ends_with(".tmj")) config.levels.levelFile = levels;
        else config.levels.levelsDir = levels;
        std::string error;
        EXPECT_TRUE(session.Start(config, error)) << error;
        world = &session.world();
    }
    ~UiGame() {
        session.Shutdown();
        Translation::Use("en");
        Analytics::SetOutputFile({});
        Application::SetLaunchLinks(true);
        Log::SetEchoToStderr(true);
    }

    World& W() { return *world; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames until `done` holds, at most `seconds` of frames; false when it never did.
    template <class F>
    bool Until(F&& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            world->Frame(kFrame);
        }
        return done();
    }

    // The shown object of that name under a screen canvas (hidden ones only when none is shown).
    GameObject* Find(const std::string& name, bool shownOnly = false) {
        GameObject* o = UiPointer::FindWidget(*world, name);
        return shownOnly && o && !o->activeInHierarchy() ? nullptr : o;
    }
    bool Shown(const std::string& name) { return Find(name, true) != nullptr; }

    // Clicks the widget's centre as a player would; the empty text when done, else why not.
    std::string Click(const std::string& name) {
        GameObject* o = Find(name);
        if (!o) return "no widget " + name;
        return UiPointer::Of(*world).ClickWidget(*o);
    }

    std::string Shot(const std::string& file) {
        std::string error;
        if (!SaveScreenshot(*world, file, &error)) return error;
        return {};
    }

    int Scene() const { return world->ActiveSceneIndex(); }
    PreferenceStore& Prefs() { return world->Preferences(); }
    AdsSystem& Ads() { return world->System<AdsSystem>(); }
};

// From the menu into the current level, through the loading panel, and off.
inline void StartRace(UiGame& g) {
    ASSERT_EQ(g.Click("btnStartLevel"), "");
    const int level = g.Prefs().GetInt(PrefKeys::kCurLevel, 1);
    ASSERT_TRUE(g.Until([&] { return g.Scene() == level; }, 5));
    g.Seconds(0.5);
    ASSERT_EQ(g.Click("btnStartGame"), "");
}

} // namespace mk::test
