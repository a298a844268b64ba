/*
 * Exercises the settings file and the controller that uses it against real files in a throwaway
 * folder. The earlier tests plant raw text, load it through SettingsFile, and check three things
 * together: the resulting GameSettings, the captured log lines and the names left on disk. Saved
 * results are read back through a new SettingsFile, so the comparison is with what reached the
 * disk and not with what an object remembers. The last two tests run a SettingsController inside a
 * World, where setters act at once and the file follows when a frame is run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "services/SettingsController.h"
#include "services/SettingsFile.h"
#include "support/NoPermission.h"

using namespace mk;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SettingsFolder : public ::testing::Test {
protected:
    // The assertion stops a test before it runs if no folder could be made. The path comes from
    // SettingsFile::PathIn, so the tests and the code under test agree on the file's name.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        char pattern[] = "/tmp/maneken-settings-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir = made;
        path = SettingsFile::PathIn(dir);
    }
    // The log echo is shared by the whole process, so it is switched back on for later suites. The
    // error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        Log::SetEchoToStderr(true);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Returns the raw bytes. A file that can't be opened gives an empty string, so a missing file
    // and an empty one look alike here; use Names() to tell them apart.
    std::string Read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Bypasses SettingsFile and replaces the whole content, which lets a test plant text that a
    // save would never produce.
    void Write(const std::string& text) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Sorted because directory iteration has no fixed order, and the tests compare the list as a
    // whole.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static int Errors(const LogCapture& log) {
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                              [](const LogCapture::Line& l) { return l.level == LogLevel::Error; }));
    }

    std::string dir, path;
};

// Filled by position, so the order must follow the fields of GameSettings. There are sixteen
// values but only fifteen keys expected in the file: the extra one, the true after 1.5f, is
// reducedMotionChosen, which is not written itself but decides whether reducedMotion is.
const GameSettings kChanged{0.25f, 0.35f, true, true, false, "de", true, false, true, true, 0.75f, "pad x", 1.5f, true, false, 0.75f};

} // namespace

// A missing file is the normal first start, so it must leave neither a log line nor a new file.
// PathIn accepts a folder with or without a trailing slash, and an empty folder gives an empty
// path.
TEST_F(SettingsFolder, WithoutAFileTheDefaultsHoldAndNothingIsWritten) {
    LogCapture log;
    const GameSettings s = SettingsFile(path).Load();
    EXPECT_EQ(s.musicVolume, 0.6f);
    EXPECT_EQ(s.effectsVolume, 0.8f);
    EXPECT_FALSE(s.mute);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(s.screenShake);
    EXPECT_EQ(s, GameSettings{});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(SettingsFile::PathIn(dir + "/"), path);
    EXPECT_EQ(SettingsFile::PathIn(""), "");
}

TEST_F(SettingsFolder, SettingsComeBackAsSavedWithReadableNumbersAndForeignEntriesKept) {
    // keyboardLayout is a key the settings don't know. It has to survive the save below, so saving
    // must merge into the existing entries and not replace the whole object.
    Write(R"({"keyboardLayout": "eo", "musicVolume": 0.1})");
    SettingsFile file(path);
    ASSERT_EQ(file.Load().musicVolume, 0.1f);
    ASSERT_TRUE(file.Save(kChanged));
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"}) << "no temporary file is left";

    const json written = json::parse(Read(path));
    EXPECT_EQ(written, json::parse(R"({"keyboardLayout": "eo", "musicVolume": 0.25, "effectsVolume": 0.35,
                                      "mute": true, "fullscreen": true, "screenShake": false, "language": "de",
                                      "reducedMotion": true, "forgivingInput": false, "soundCaptions": true,
                                      "rumble": true, "rumbleStrength": 0.75, "jumpSwitch": "pad x",
                                      "scanSeconds": 1.5, "ghostShown": false, "ghostOpacity": 0.75})"));
    // As a double, 0.35f is about 0.34999999, so this text appears only if the value is rounded
    // before it is written.
    EXPECT_NE(Read(path).find("0.35"), std::string::npos);
    EXPECT_EQ(SettingsFile(path).Load(), kChanged);

    // A slider's odd value comes back to the file's precision.
    GameSettings odd;
    odd.effectsVolume = 0.123456f;
    ASSERT_TRUE(file.Save(odd));
    // Volumes are stored in steps of 1 / kVolumeSteps, so rounding to the nearest one moves a
    // value by at most half a step.
    EXPECT_NEAR(SettingsFile(path).Load().effectsVolume, 0.123456f, 0.5 / SettingsFile::kVolumeSteps);
}

TEST_F(SettingsFolder, ReducedMotionIsWrittenOnlyOnceThePlayerChoseIt) {
    SettingsFile file(path);
    GameSettings following;
    following.reducedMotion = true;  // as the system asked for it
    ASSERT_TRUE(file.Save(following));
    EXPECT_FALSE(json::parse(Read(path)).contains("reducedMotion")) << "the system's wish is not the player's";
    EXPECT_FALSE(SettingsFile(path).Load().reducedMotionChosen);

    Write(R"({"reducedMotion": false})");
    const GameSettings chosen = SettingsFile(path).Load();
    EXPECT_TRUE(chosen.reducedMotionChosen) << "a choice in the file is the player's, even a no";
    EXPECT_FALSE(chosen.reducedMotion);
}

TEST_F(SettingsFolder, ABrokenFileIsMovedAsideWithOneErrorAndTheDefaultsHold) {
    // Broken covers more than bad syntax: the array and null are valid JSON but not an object, and
    // an empty file counts too, unlike a missing one.
    const std::string cases[] = {"{\"musicVolume\": 0.2", "[0.2, 0.3]", "", "null", std::string("\xff\xfe{", 3)};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Clears the previous case's quarantined and saved files, so that the single name expected
        // below belongs to this case.
        for (const std::string& name : Names()) fs::remove(dir + "/" + name);
        Write(text);
        LogCapture log;
        SettingsFile file(path);
        EXPECT_EQ(file.Load(), GameSettings{});
        EXPECT_EQ(Errors(log), 1);
        EXPECT_EQ(log.CountContaining("moved aside as " + path + ".bad-"), 1);
        const std::vector<std::string> names = Names();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("settings.json.bad-", 0), 0u) << names[0];
        EXPECT_EQ(Read(dir + "/" + names[0]), text) << "the broken file is kept as it was";

        // The next save starts a fresh file beside it.
        ASSERT_TRUE(file.Save(kChanged));
        EXPECT_EQ(SettingsFile(path).Load(), kChanged);
    }
}

TEST_F(SettingsFolder, AWrongOrOutOfRangeValueIsReplacedAndNamedTheOthersStay) {
    struct Row {
        const char* entry;
        const char* key;
        GameSettings expected;
    };
    // Two kinds of repair are told apart. A number out of range is clamped, so 1.5 becomes 1 and
    // -0.2 becomes 0, while a value of the wrong type or an unacceptable language falls back to
    // the default. Starting from kChanged shows that the other fields keep their loaded values.
    GameSettings loud = kChanged, silent = kChanged, music = kChanged, effects = kChanged, mute = kChanged,
                 shake = kChanged, full = kChanged, system = kChanged;
    loud.musicVolume = 1;
    silent.effectsVolume = 0;
    music.musicVolume = GameSettings{}.musicVolume;
    effects.effectsVolume = GameSettings{}.effectsVolume;
    mute.mute = false;
    shake.screenShake = true;
    full.fullscreen = false;
    system.language.clear();
    const Row rows[] = {
        {R"("musicVolume": 1.5)", "musicVolume", loud},
        {R"("effectsVolume": -0.2)", "effectsVolume", silent},
        {R"("musicVolume": "loud")", "musicVolume", music},
        {R"("effectsVolume": true)", "effectsVolume", effects},
        {R"("mute": "yes")", "mute", mute},
        {R"("screenShake": 0)", "screenShake", shake},
        {R"("fullscreen": null)", "fullscreen", full},
        {R"("language": "../../etc/passwd")", "language", system},
        {R"("language": 7)", "language", system},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        json others = SettingsFile().ToJson(kChanged);
        // The good entry goes first, otherwise the key would appear twice in the text.
        others.erase(row.key);
        std::string text = others.dump();
        // Position 1 is just after the opening brace, giving {"musicVolume": 1.5, followed by the
        // untouched entries. Splicing text lets each row hold its raw JSON.
        text.insert(1, std::string(row.entry) + ", ");
        Write(text);
        LogCapture log;
        EXPECT_EQ(SettingsFile(path).Load(), row.expected);
        EXPECT_EQ(Errors(log), 1);
        EXPECT_EQ(log.CountContaining(std::string("\"") + row.key + "\""), 1);
        EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"}) << "a bad value does not quarantine the file";
    }
}

// The target lies beneath a regular file, so its folder can't be created. The save must report
// that in one error and leave the blocking file's content alone.
TEST_F(SettingsFolder, AFailedSaveSaysWhyAndLeavesNothingBehind) {
    Write("not a folder");
    SettingsFile file(path + "/inner/settings.json");
    LogCapture log;
    EXPECT_FALSE(file.Save(kChanged));
    EXPECT_EQ(Errors(log), 1);
    EXPECT_EQ(log.CountContaining("Could not save settings to " + path + "/inner/settings.json"), 1);
    EXPECT_EQ(Read(path), "not a folder");
}

TEST_F(SettingsFolder, AFileNestedTooDeepIsMovedAsideAndAnUnreadableOneStays) {
    // The brackets are never closed, so the text is also malformed; the expected message names the
    // depth, which means the limit is hit before the parser reaches the end.
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "[";
    Write("{\"language\": " + deep + "}");
    {
        LogCapture log;
        SettingsFile file(path);
        EXPECT_EQ(file.Load(), GameSettings{});
        EXPECT_EQ(Errors(log), 1);
        EXPECT_EQ(log.CountContaining("nested deeper than 64 levels"), 1);
        ASSERT_TRUE(file.Save(kChanged));
        EXPECT_EQ(SettingsFile(path).Load(), kChanged);
    }
    const std::string mine = Read(path);
    // With the folder open to everyone, only the file's own mode 0 stands in the way. Renaming
    // needs write permission on the folder and not on the file, so a file that stays put was left
    // there on purpose.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The child reports through its exit status and the text it writes to out. Status 0 needs all
    // three: defaults returned, Denied() set and exactly one log line.
    const auto [status, said] = test::InChildWithoutPermission([&](int out) {
        LogCapture log;
        SettingsFile file(path);
        const bool defaults = file.Load() == GameSettings{};
        for (const auto& line : log.Lines()) (void)!write(out, line.text.data(), line.text.size());
        return defaults && file.Denied() && log.Lines().size() == 1 ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("it is left as it is"), std::string::npos) << said;
    // Makes the file readable again, since Read would otherwise return an empty string for a user
    // bound by the mode.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(Read(path), mine);
    EXPECT_EQ(Names().size(), 2u) << "the deep one aside, ours in place";
}

TEST_F(SettingsFolder, TheControllerAppliesAtOnceAndWritesOnceAtTheFramesEnd) {
    Write(SettingsFile().ToJson(kChanged).dump());
    World world;
    AudioSystem& audio = AudioSystem::Open(world, AudioOptions{false, 48000, 1024});
    auto* settings = world.Spawn([&](World& w) {
                              GameObject* o = w.CreateObject("Settings");
                              // The path is set inside the spawn callback because the settings are
                              // expected to be loaded by the time Spawn returns.
                              o->AddComponent<SettingsController>()->filePath = path;
                              return o;
                          })->GetComponent<SettingsController>();
    // Read and applied on waking, before any frame.
    EXPECT_EQ(settings->Current(), kChanged);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.35f);
    EXPECT_TRUE(audio.Muted());

    // A dragged slider: every value applies at once, the file follows at the end of the frame.
    for (float v : {0.3f, 0.5f, 0.7f}) settings->SetMusicVolume(v);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.7f);
    settings->ToggleMute();
    EXPECT_FALSE(audio.Muted());
    EXPECT_TRUE(settings->IsDirty());
    EXPECT_EQ(SettingsFile(path).Load(), kChanged) << "not written before the frame ends";
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_FALSE(settings->IsDirty());
    GameSettings expected = kChanged;
    expected.musicVolume = 0.7f;
    expected.mute = false;
    EXPECT_EQ(SettingsFile(path).Load(), expected);

    // Finite values are clamped to 0..1, but NaN and infinity are ignored: the music volume stays
    // at 0.7 and infinity does not become 1.
    settings->SetEffectsVolume(4);
    EXPECT_EQ(settings->Current().effectsVolume, 1.f);
    settings->SetEffectsVolume(-1);
    EXPECT_EQ(settings->Current().effectsVolume, 0.f);
    settings->SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    settings->SetMusicVolume(std::numeric_limits<float>::infinity());
    EXPECT_EQ(settings->Current().musicVolume, 0.7f);
    settings->ToggleScreenShake();
    settings->ToggleFullscreen();  // no window here: only the setting changes
    EXPECT_TRUE(settings->Current().screenShake);
    EXPECT_FALSE(settings->Current().fullscreen);
    world.Frame(mk::Time::kFrameSeconds);
    expected.effectsVolume = 0;
    expected.screenShake = true;
    expected.fullscreen = false;
    EXPECT_EQ(SettingsFile(path).Load(), expected);
    EXPECT_EQ(audio.EffectsVolume(), 0.f);
}

TEST_F(SettingsFolder, WithoutAPathTheFileSitsBesideThePreferencesAndStaysOutOfThem) {
    World world;
    auto prefs = std::make_unique<PreferenceStore>(dir + "/prefs.json");
    prefs->Load();
    world.SetPreferences(std::move(prefs));
    // Gives the preference file an entry of its own, so the comparison below proves both that it
    // was written and that no setting leaked into it.
    world.Preferences().SetInt("Coins", 5);
    auto* settings = world.CreateObject("Settings")->AddComponent<SettingsController>();
    EXPECT_EQ(settings->FilePath(), path);
    settings->ToggleMute();
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(SettingsFile(path).Load().mute);
    EXPECT_EQ(json::parse(Read(dir + "/prefs.json")), json::parse(R"({"Coins": 5})"));

    // A store in memory only: so are the settings.
    World memory;
    auto* inMemory = memory.CreateObject("Settings")->AddComponent<SettingsController>();
    EXPECT_EQ(inMemory->FilePath(), "");
    inMemory->ToggleMute();
    memory.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(inMemory->Current().mute);
}
