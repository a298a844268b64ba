#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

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
    Ref<Text> languageName;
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
    void ToggleGhost();
    // The ghost's opacity steps through 25, 50, 75 and 100 per cent, then round again.
    void NextGhostOpacity();
    void NextLanguage();

    void Update() override;

private:
    SettingsController* Controller();
    void Refresh();
};

namespace panels {
// The settings dialog under `parent`, hidden; opened through SettingsPanel::OpenSettings.
SettingsPanel* BuildSettingsPanel(World& world, GameObject* parent);
// Opens the settings dialog of the current world, when there is one.
void OpenSettingsOf(World& world);
} // namespace panels

} // namespace mk
