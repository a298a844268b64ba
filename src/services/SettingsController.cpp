/*
 * Holds the live settings between their file and the systems they steer. Awake loads them, and
 * Apply hands them to translation, audio, window and presentation. A setter stores its value and
 * calls Changed, which marks a save and applies everything again. LateUpdate runs the other way
 * for fullscreen, taking the window's state back into the settings, and then lets the pending save
 * write.
 */
#include "services/SettingsController.h"

#include <algorithm>
#include <cmath>

#include "platform/AtomicFile.h"
#include "platform/Presentation.h"
#include "platform/ui/UiFocus.h"
#include "platform/Time.h"
#include "platform/Translation.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "platform/window/Window.h"

namespace mk {

namespace {

// Both comparisons fail for a NaN, which would come back unchanged, so SetLevel turns non-finite
// values away first.
float Clamp01(float v) { return v < 0 ? 0.f : (v > 1 ? 1.f : v); }

} // namespace

void SettingsController::Awake() {
    std::string path = filePath;
    // An explicit path wins, then the preference file's folder. If neither exists the path stays
    // empty and the settings live in memory only.
    if (path.empty()) {
        const std::string& prefs = World::Get().Preferences().FilePath();
        if (!prefs.empty()) path = SettingsFile::PathIn(ParentFolder(prefs));
    }
    file_ = SettingsFile(path);
    settings_ = file_.Load();
    pending_ = PendingSave("settings", path);
    // Must follow both Load, which finds out whether access was denied, and the new PendingSave,
    // which would replace one told earlier.
    if (file_.Denied()) pending_.LeaveFileAlone();
    Apply();
}

// The window may have opened after this object woke.
void SettingsController::Start() { Apply(); }

void SettingsController::LateUpdate() {
    // The window's real state wins: a browser leaves fullscreen on its own (Escape, a swipe)
    // and grants it only after a touch, so the setting shows what the player sees.
    if (World* world = World::Current())
        if (Window* window = world->FindSystem<Window>(); window && window->IsFullscreen() != settings_.fullscreen) {
            settings_.fullscreen = window->IsFullscreen();
            // Only the save is marked; the window already has this state, so there is nothing to
            // apply.
            pending_.Changed();
        }
    // Comes after the fullscreen check, so a change found there is pending before this frame's
    // save.
    pending_.SaveAtFrameEnd(Time::Get().unscaledDeltaTime, Writer());
}

void SettingsController::OnDestroy() {
    // A last try for changes made since the last frame end or still waiting after a failed write.
    if (pending_.IsDirty()) Save();
}

PendingSave::Write SettingsController::Writer() const {
    // Reads settings_ when called, not when made, so a delayed write stores the latest values. It
    // must not outlive this object.
    return [this](std::string& error) { return file_.Write(settings_, error); };
}

void SettingsController::Apply() {
    Translation::Use(settings_.language);
    World* world = World::Current();
    if (!world) return;
    // On the first pass spoken_ is empty and no texts are swapped. Later the old language is
    // needed here, so spoken_ is updated only afterwards. The comparison uses the language in
    // force because the setting may be empty.
    if (!spoken_.empty() && spoken_ != Translation::Current()) Translation::Retranslate(*world, spoken_);
    spoken_ = Translation::Current();
    if (AudioSystem* audio = world->FindSystem<AudioSystem>()) {
        audio->SetMusicVolume(settings_.musicVolume);
        audio->SetEffectsVolume(settings_.effectsVolume);
        audio->SetMute(settings_.mute);
    }
    if (Window* window = world->FindSystem<Window>())
        if (window->IsFullscreen() != settings_.fullscreen) window->SetFullscreen(settings_.fullscreen);
    Presentation& looks = Presentation::Of(*world);
    // Asked anew on each pass until the player chooses, so a changed system wish is picked up.
    if (!settings_.reducedMotionChosen) settings_.reducedMotion = Presentation::SystemPrefersReducedMotion();
    looks.reducedMotion = settings_.reducedMotion;
    looks.forgivingInput = settings_.forgivingInput;
    // Played muted, the cues are words or nothing.
    looks.soundCaptions = settings_.soundCaptions || settings_.mute || !(settings_.effectsVolume > 0);
    // Switching rumble off sends 0 but keeps the stored strength for when it is switched on again.
    looks.rumbleStrength = settings_.rumble ? settings_.rumbleStrength : 0;
    looks.jumpSwitch = settings_.jumpSwitch;
    looks.scanSeconds = settings_.scanSeconds;
    if (settings_.scanSeconds > 0) UiFocus::Of(*world);  // the ring that scans
}

bool SettingsController::Save() {
    if (!pending_.IsDirty()) return true;
    return pending_.Save(Writer());
}

// The new value must already be in settings_, since Apply reads it from there.
void SettingsController::Changed() {
    pending_.Changed();
    Apply();
}

void SettingsController::SetLevel(float GameSettings::*level, float value) {
    if (!std::isfinite(value)) return;
    // Clamped before comparing: a slider dragged to 1.3 while the level is 1 changes nothing and
    // causes no write.
    value = Clamp01(value);
    if (value == settings_.*level) return;
    settings_.*level = value;
    Changed();
}

void SettingsController::SetMusicVolume(float volume) { SetLevel(&GameSettings::musicVolume, volume); }
void SettingsController::SetEffectsVolume(float volume) { SetLevel(&GameSettings::effectsVolume, volume); }
void SettingsController::SetRumbleStrength(float strength) { SetLevel(&GameSettings::rumbleStrength, strength); }

void SettingsController::SetJumpSwitch(const std::string& name) {
    if (name == settings_.jumpSwitch) return;
    settings_.jumpSwitch = name;
    Changed();
}

void SettingsController::ChooseReducedMotion(bool reduced) {
    // No check for an equal value: picking what the system already gave must still be recorded as
    // a choice.
    settings_.reducedMotion = reduced;
    settings_.reducedMotionChosen = true;
    Changed();
}

void SettingsController::NextScanSpeed() {
    // From 3 s, index 4, the step goes to (4 + 1) % 5 = 0, off. A speed from a hand-edited file
    // that is not in the table ends the search at 5, and 6 % 5 = 1 gives 1 s.
    std::size_t at = 0;
    while (at < std::size(kScanSpeeds) && kScanSpeeds[at] != settings_.scanSeconds) ++at;
    settings_.scanSeconds = kScanSpeeds[(at + 1) % std::size(kScanSpeeds)];
    Changed();
}

void SettingsController::ToggleMute() {
    settings_.mute = !settings_.mute;
    Changed();
}

void SettingsController::ToggleFullscreen() {
    settings_.fullscreen = !settings_.fullscreen;
    Changed();
}

void SettingsController::ToggleScreenShake() { Toggle(&GameSettings::screenShake); }

void SettingsController::Toggle(bool GameSettings::*flag) {
    settings_.*flag = !(settings_.*flag);
    Changed();
}

void SettingsController::ToggleGhost() {
    settings_.ghostShown = !settings_.ghostShown;
    Changed();
}

void SettingsController::SetGhostOpacity(float opacity) {
    if (!std::isfinite(opacity)) return;
    // An opacity of 0 becomes 0.1; hiding the ghost is left to ghostShown.
    const float clamped = std::clamp(opacity, kMinGhostOpacity, 1.f);
    if (clamped == settings_.ghostOpacity) return;
    settings_.ghostOpacity = clamped;
    Changed();
}

void SettingsController::SetLanguage(const std::string& code) {
    if (code == settings_.language) return;
    settings_.language = code;
    Changed();
}

void SettingsController::NextLanguage() {
    const auto& languages = Translation::Languages();
    // The search uses the language in force, so it also works while the setting is empty. With
    // three languages the last, index 2, leads to 3 % 3 = 0. An empty list is caught before the
    // modulo, which would divide by zero.
    std::size_t at = 0;
    while (at < languages.size() && languages[at].code != Translation::Current()) ++at;
    SetLanguage(languages.empty() ? std::string() : languages[(at + 1) % languages.size()].code);
}

} // namespace mk
