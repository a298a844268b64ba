#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"
#include "services/Settings.h"

namespace mk {

class SettingsController;
class World;

// The settings dialog's controller. It sits on an object that stays shown, so the main menu
// and the pause dialog can find it; the dialog itself is `settingsPanel`. The settings live on
// the kept SettingsController, searched again while missing.
class SettingsPanel : public Component {
public:
    static constexpr float kVolumeStep = 0.1f;

    WidgetRef<GameObject> settingsPanel{"settingsPanel"};
    Ref<SettingsController> settings;
    WidgetRef<Slider> musicBar{"barMusic"};
    WidgetRef<Slider> effectsBar{"barEffects"};
    WidgetRef<Text> musicValue{"textMusic"};
    WidgetRef<Text> effectsValue{"textEffects"};
    // The toggles' labels and faces (their buttons' own images).
    Ref<Text> muteState;
    Ref<Text> fullscreenState;
    Ref<Text> shakeState;
    WidgetRef<Image> muteFace{"btnToggleMute"};
    WidgetRef<Image> fullscreenFace{"btnToggleFullscreen"};
    WidgetRef<Image> shakeFace{"btnToggleScreenShake"};
    Ref<Text> reducedMotionState;
    WidgetRef<Image> reducedMotionFace{"btnToggleReducedMotion"};
    Ref<Text> forgivingState;
    WidgetRef<Image> forgivingFace{"btnToggleForgivingInput"};
    Ref<Text> captionsState;
    WidgetRef<Image> captionsFace{"btnToggleSoundCaptions"};
    Ref<Text> rumbleState;
    WidgetRef<Image> rumbleFace{"btnToggleRumble"};
    WidgetRef<Slider> rumbleBar{"barRumble"};
    WidgetRef<Text> rumbleValue{"textRumble"};
    Ref<Text> switchName;
    Ref<Text> scanSpeed;
    Ref<Text> languageName;
    // The dialog shows one page of rows at a time.
    std::vector<Ref<GameObject>> pages;
    WidgetRef<Text> pageNumber{"textSettingsPage"};
    int page = 0;
    Ref<Text> ghostState;
    WidgetRef<Image> ghostFace{"btnToggleGhost"};
    WidgetRef<Text> ghostOpacity{"textGhostOpacity"};

    void OpenSettings();
    void CloseSettings();
    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void ToggleMute();
    void ToggleFullscreen();
    void ToggleScreenShake();
    void ToggleReducedMotion();
    void ToggleForgivingInput();
    void ToggleSoundCaptions();
    void ToggleRumble();
    void RumbleDown();
    void RumbleUp();
    // The first press waits for the key or pad button to bind; a press while waiting unbinds.
    void BindJumpSwitch();
    void NextScanSpeed();
    void ToggleGhost();
    // The ghost's opacity steps through 25, 50, 75 and 100 per cent, then round again.
    void NextGhostOpacity();
    void NextLanguage();
    void NextPage();
    void PreviousPage();

    void Update() override;

private:
    SettingsController* Controller();
    void Refresh();
    void ShowPage(int index);
    void Step(float GameSettings::*level, float delta);
    void Flip(bool GameSettings::*flag);
};

namespace panels {
// The settings dialog under `parent`, hidden; opened through SettingsPanel::OpenSettings.
SettingsPanel* BuildSettingsPanel(World& world, GameObject* parent);
// Opens the settings dialog of the current world, when there is one.
void OpenSettingsOf(World& world);
} // namespace panels

} // namespace mk
