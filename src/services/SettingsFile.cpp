/*
 * Turns the settings into a JSON object file and back without losing entries it does not know.
 * Load starts from the defaults, lays each entry that passes its check over them and puts foreign
 * keys into others_. ToJson begins with those keys and adds the settings, and Write stores the
 * result. Load therefore has to come before the first write, or foreign entries in the file would
 * be lost. An empty path means the settings live in memory only.
 */
#include "services/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace mk {

namespace {

// These names are the file's format: rename one and an old file's entry counts as foreign, carried
// along but no longer read. A new key belongs in Load, ToJson and IsOurs together.
constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kEffectsVolume = "effectsVolume";
constexpr const char* kMute = "mute";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kScreenShake = "screenShake";
constexpr const char* kLanguage = "language";
constexpr const char* kReducedMotion = "reducedMotion";
constexpr const char* kForgivingInput = "forgivingInput";
constexpr const char* kSoundCaptions = "soundCaptions";
constexpr const char* kRumble = "rumble";
constexpr const char* kRumbleStrength = "rumbleStrength";
constexpr const char* kJumpSwitch = "jumpSwitch";
constexpr const char* kScanSeconds = "scanSeconds";
constexpr const char* kGhostShown = "ghostShown";
constexpr const char* kGhostOpacity = "ghostOpacity";

// Within 0..1 and to the file's precision (a non-number counts as 0).
double Rounded(float volume) {
    // Written so that a NaN fails the first comparison and ends as 0.
    const double v = volume > 0 ? (volume < 1 ? static_cast<double>(volume) : 1.0) : 0.0;
    // Rounding in double drops the tail that widening a float brings, such as 0.6f turning into
    // about 0.60000002.
    return std::round(v * SettingsFile::kVolumeSteps) / SettingsFile::kVolumeSteps;
}

std::string ShortNumber(float v) {
    nlohmann::json j = Rounded(v);
    return j.dump();
}

// Checks one entry at a time. A missing key leaves `out` as it was without a word, and a value of
// the wrong kind is logged and leaves it too, so the caller's defaults stand. One bad entry never
// costs the others.
class Reader {
public:
    Reader(const std::string& path, const nlohmann::json& object) : path_(path), object_(object) {}

    void Volume(const char* key, float& out) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        // A bool is no number here, though JSON libraries may be lenient about it.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Fault(key, *it, "is not a number from 0 to 1", ShortNumber(out));
            return;
        }
        const double v = it->get<double>();
        if (v < 0 || v > 1) {
            // Set before the fault is logged, so the message names the value really used: 1.4
            // becomes 1 and is reported so.
            out = v < 0 ? 0.f : 1.f;
            Fault(key, *it, "is outside 0 to 1", ShortNumber(out));
            return;
        }
        out = static_cast<float>(v);
    }

    void Flag(const char* key, bool& out) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        // Strict on purpose of the format: 0, 1 or "true" in quotes counts as a fault and keeps
        // the default.
        if (!it->is_boolean()) {
            Fault(key, *it, "is neither true nor false", out ? "true" : "false");
            return;
        }
        out = it->get<bool>();
    }

    // A language code: letters, digits and '_' only, so a hand-edited file cannot name a path.
    void Code(const char* key, std::string& out) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        const bool text = it->is_string();
        // Taken out only when it is a string, because get throws on another type.
        const std::string value = text ? it->get<std::string>() : std::string();
        // An empty string passes, as all_of holds for no characters, and means following the
        // system.
        const bool plain = text && value.size() <= 16 &&
                           std::all_of(value.begin(), value.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                           });
        if (!plain) {
            Fault(key, *it, "is no language code", out.empty() ? "the system's language" : out);
            return;
        }
        out = value;
    }

    // A key's or button's name: short, printable text (it is only ever compared and shown).
    void Text(const char* key, std::string& out) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        const std::string value = it->is_string() ? it->get<std::string>() : std::string();
        // An empty name passes too and means no switch. Control characters are refused, so a line
        // break cannot get into the shown name.
        const bool plain = it->is_string() && value.size() <= 40 &&
                           std::all_of(value.begin(), value.end(), [](char c) { return c >= ' ' && c != 0x7F; });
        if (!plain) {
            Fault(key, *it, "is no key name", out.empty() ? "none" : out);
            return;
        }
        out = value;
    }

    // Seconds from 0 to 10.
    void Seconds(const char* key, float& out) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        // The type is tested first because get<double> throws on a string. Unlike Volume, a number
        // out of range is not clamped: 12 leaves the default, which is off.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 || it->get<double>() > 10) {
            Fault(key, *it, "is not a number of seconds from 0 to 10", ShortNumber(out));
            return;
        }
        out = static_cast<float>(it->get<double>());
    }

private:
    void Fault(const char* key, const nlohmann::json& value, const char* what, const std::string& used) {
        // By default dump throws on text that is not valid UTF-8; with `replace` a damaged value
        // can still be logged.
        Log::Error("Settings file " + path_ + ": \"" + key + "\" " +
                   value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " " + what + "; using " +
                   used);
    }

    // Both are references, so the path and the parsed object must outlive the reader, as they do
    // inside Load.
    const std::string& path_;
    const nlohmann::json& object_;
};

// A key of ours left out here would land in others_. ToJson skips some settings when they are
// unset, so a cleared jumpSwitch, for one, would come back from there with its old value.
bool IsOurs(const std::string& key) {
    return key == kMusicVolume || key == kEffectsVolume || key == kMute || key == kFullscreen || key == kScreenShake ||
           key == kLanguage || key == kReducedMotion || key == kForgivingInput ||
           key == kSoundCaptions || key == kRumble || key == kRumbleStrength ||
           key == kJumpSwitch || key == kScanSeconds || key == kGhostShown || key == kGhostOpacity;
}

} // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::PathIn(const std::string& dataDir) {
    // An empty folder gives an empty path instead of a file in the root. "data" and "data/" give
    // the same path.
    if (dataDir.empty()) return {};
    return dataDir.back() == '/' ? dataDir + kFileName : dataDir + "/" + kFileName;
}

GameSettings SettingsFile::Load() {
    GameSettings settings;
    // Reset first, so a second Load carries nothing over from the one before.
    others_ = nlohmann::json::object();
    denied_ = false;
    if (path_.empty()) return settings;

    nlohmann::json parsed;
    std::string fault;
    switch (ReadJsonObjectFile(path_, parsed, fault)) {
    case JsonFileState::Missing:
        // No file yet is a normal start, so nothing is logged.
        return settings;
    case JsonFileState::Denied:
        // The player's own file, only out of reach: it stays, and is never written over.
        denied_ = true;
        Log::Error("Settings file " + path_ + " cannot be read (" + fault +
                   "); it is left as it is and the default settings are used without saving them");
        return settings;
    case JsonFileState::Broken:
        // MoveAside acts while the message is being built, and the text it returns tells the log
        // what became of the file.
        Log::Error("Settings file " + path_ + " cannot be read (" + fault + "); " + MoveAside(path_) +
                   "; using the default settings");
        return settings;
    case JsonFileState::Ok:
        break;
    }

    Reader read(path_, parsed);
    read.Volume(kMusicVolume, settings.musicVolume);
    read.Volume(kEffectsVolume, settings.effectsVolume);
    read.Flag(kMute, settings.mute);
    read.Flag(kFullscreen, settings.fullscreen);
    read.Flag(kScreenShake, settings.screenShake);
    read.Flag(kReducedMotion, settings.reducedMotion);
    // The choice is recognised by a proper boolean being there: with "yes" in quotes the system is
    // still followed. `contains` goes first because operator[] would add a missing key to
    // `parsed`.
    settings.reducedMotionChosen = parsed.contains(kReducedMotion) && parsed[kReducedMotion].is_boolean();
    read.Flag(kForgivingInput, settings.forgivingInput);
    read.Flag(kSoundCaptions, settings.soundCaptions);
    read.Flag(kRumble, settings.rumble);
    read.Volume(kRumbleStrength, settings.rumbleStrength);
    read.Text(kJumpSwitch, settings.jumpSwitch);
    read.Seconds(kScanSeconds, settings.scanSeconds);
    read.Code(kLanguage, settings.language);
    read.Flag(kGhostShown, settings.ghostShown);
    read.Volume(kGhostOpacity, settings.ghostOpacity);
    // Foreign entries are kept with their values untouched, so the next write can put them back.
    for (auto& [key, value] : parsed.items())
        if (!IsOurs(key)) others_[key] = value;
    return settings;
}

nlohmann::json SettingsFile::ToJson(const GameSettings& settings) const {
    // Starting from the foreign entries is what carries them through a save.
    nlohmann::json out = others_;
    out[kMusicVolume] = Rounded(settings.musicVolume);
    out[kEffectsVolume] = Rounded(settings.effectsVolume);
    out[kMute] = settings.mute;
    out[kFullscreen] = settings.fullscreen;
    out[kScreenShake] = settings.screenShake;
    // Written only after a choice; otherwise the next Load would take the system's wish for the
    // player's own.
    if (settings.reducedMotionChosen) out[kReducedMotion] = settings.reducedMotion;
    out[kForgivingInput] = settings.forgivingInput;
    out[kSoundCaptions] = settings.soundCaptions;
    out[kRumble] = settings.rumble;
    out[kRumbleStrength] = Rounded(settings.rumbleStrength);
    // An empty name and a scan time of 0 are left out, and Load gives the same values for a
    // missing key.
    if (!settings.jumpSwitch.empty()) out[kJumpSwitch] = settings.jumpSwitch;
    // Not rounded like the levels: the speeds 1, 1.5, 2 and 3 are exact in binary and print short.
    if (settings.scanSeconds > 0) out[kScanSeconds] = settings.scanSeconds;
    out[kGhostShown] = settings.ghostShown;
    out[kGhostOpacity] = Rounded(settings.ghostOpacity);
    // Following the system is the absence of a choice (others_ never holds the key).
    if (!settings.language.empty()) out[kLanguage] = settings.language;
    return out;
}

bool SettingsFile::Write(const GameSettings& settings, std::string& error) const {
    // With no file to write, there is nothing that could fail, so this counts as success.
    if (path_.empty()) return true;
    std::vector<std::string> others, dropped;
    // Only foreign keys are offered as ones that may be left out; `dropped` returns those that
    // were.
    for (const auto& [key, value] : others_.items()) others.push_back(key);
    const std::string data = JsonObjectFileText(ToJson(settings), others, dropped, error);
    // Empty text stands for failure, with the reason in `error`; the file is not touched.
    if (data.empty()) return false;
    if (!dropped.empty()) {
        Log::Error("Settings file " + LeftOutLine(path_, dropped));
        // Forgotten here as well, so the next write neither tries nor logs them again. This
        // changes others_ inside a const method, so that member has to be mutable.
        for (const std::string& key : dropped) others_.erase(key);
    }
    return WriteFileAtomically(path_, data, &error);
}

// Writes once and logs a failure itself. SettingsController goes through Write instead and leaves
// failures to its PendingSave.
bool SettingsFile::Save(const GameSettings& settings) {
    std::string error;
    if (Write(settings, error)) return true;
    Log::Error("Could not save settings to " + path_ + ": " + error);
    return false;
}

} // namespace mk
