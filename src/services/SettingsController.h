#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/PendingSave.h"
#include "services/Settings.h"
#include "services/SettingsFile.h"

namespace mk {

// The settings behind the settings panel, for a kept object: read from settings.json when the
// object wakes, applied to the audio system and the window at once on every change, and written
// out at the end of the frame in which they changed (a dragged slider writes once a frame,
// not once a pixel).
class SettingsController : public Component {
public:
    // settings.json; empty: next to the preference file (in memory only when that has none).
    std::string filePath;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    const GameSettings& Current() const { return settings_; }

    // Bound by the settings panel. A volume is clamped to 0..1; a non-number changes nothing.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetRumbleStrength(float strength);  // 0..1, as a volume
    // Any 0..1 setting (the volumes, the rumble's strength).
    void SetLevel(float GameSettings::*level, float value);
    // The one switch: a key's or pad button's name, empty for none.
    void SetJumpSwitch(const std::string& name);
    // Scanning off, then 1, 1.5, 2 and 3 seconds a step, and round again.
    void NextScanSpeed();
    // The player's own pick, which from then on no longer follows the system.
    void ChooseReducedMotion(bool reduced);
    static constexpr float kScanSpeeds[] = {0, 1, 1.5f, 2, 3};
    void ToggleMute();
    void ToggleFullscreen();
    void ToggleScreenShake();
    // Any on/off setting (reduced motion, forgiving input, ...).
    void Toggle(bool GameSettings::*flag);
    void ToggleGhost();
    // Clamped to kMinGhostOpacity..1; a non-number changes nothing.
    void SetGhostOpacity(float opacity);
    static constexpr float kMinGhostOpacity = 0.1f;
    // The next language of the game's list (following the system counts as its language).
    void NextLanguage();
    void SetLanguage(const std::string& code);

    // Hands the settings to the audio system and the window, whichever exist.
    void Apply();
    // Writes out now when anything changed; false when the write failed (logged once per run
    // of failures, which the end of a frame retries after a growing wait, as the preference
    // store does) or the file is left alone.
    bool Save();
    bool IsDirty() const { return pending_.IsDirty(); }
    // Never write the file in this run (another game owns the data folder).
    void LeaveFileAlone() { pending_.LeaveFileAlone(); }
    const std::string& FilePath() const { return file_.FilePath(); }

private:
    void Changed();
    PendingSave::Write Writer() const;

    SettingsFile file_;
    GameSettings settings_;
    std::string spoken_;  // the language the texts are in now
    PendingSave pending_;
};

} // namespace mk
