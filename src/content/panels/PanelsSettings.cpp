// The settings dialog: volumes, mute, fullscreen, screen shake, the language and the ghost.
#include "content/panels/PanelsSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/panels/Panels.h"
#include "content/audio/SoundEffects.h"
#include "content/ui/UiKit.h"
#include "platform/World.h"
#include "services/SettingsController.h"
#include "platform/Translation.h"

namespace mk {

using namespace ui;

namespace {

std::string Percent(float v) {
    if (!std::isfinite(v)) v = 0;
    return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 100))) + "%";
}

// Volumes move in whole steps so repeated presses land on 0 and 1 exactly.
float Stepped(float v, float delta) {
    if (!std::isfinite(v)) v = 0;
    const float steps = std::round((v + delta) / SettingsPanel::kVolumeStep);
    return std::clamp(steps * SettingsPanel::kVolumeStep, 0.f, 1.f);
}

void ShowState(const Ref<Text>& text, const Ref<Image>& face, bool on) {
    if (Text* t = text.get()) t->text = on ? Tr("ON") : Tr("OFF");
    if (Image* i = face.get()) i->color = on ? colors::kGreen : colors::kMuted;
}

void Clicked(World& world) {
    if (auto* sounds = world.FindObjectOfType<SoundEffects>()) sounds->PlayButton();
}

} // namespace

SettingsController* SettingsPanel::Controller() {
    if (!settings) settings = World::Get().FindObjectOfType<SettingsController>();
    return settings.get();
}

void SettingsPanel::OpenSettings() {
    Refresh();
    if (GameObject* p = settingsPanel.get()) p->SetActive(true);
}

void SettingsPanel::CloseSettings() {
    if (GameObject* p = settingsPanel.get()) p->SetActive(false);
}

void SettingsPanel::MusicDown() {
    if (auto* c = Controller()) c->SetMusicVolume(Stepped(c->Current().musicVolume, -kVolumeStep));
    Refresh();
}
void SettingsPanel::MusicUp() {
    if (auto* c = Controller()) c->SetMusicVolume(Stepped(c->Current().musicVolume, kVolumeStep));
    Refresh();
}
void SettingsPanel::EffectsDown() {
    if (auto* c = Controller()) c->SetEffectsVolume(Stepped(c->Current().effectsVolume, -kVolumeStep));
    Refresh();
}
void SettingsPanel::EffectsUp() {
    if (auto* c = Controller()) c->SetEffectsVolume(Stepped(c->Current().effectsVolume, kVolumeStep));
    Refresh();
}
void SettingsPanel::ToggleMute() {
    if (auto* c = Controller()) c->ToggleMute();
    Refresh();
}
void SettingsPanel::ToggleFullscreen() {
    if (auto* c = Controller()) c->ToggleFullscreen();
    Refresh();
}
void SettingsPanel::ToggleScreenShake() {
    if (auto* c = Controller()) c->ToggleScreenShake();
    Refresh();
}

void SettingsPanel::ToggleGhost() {
    if (auto* c = Controller()) c->ToggleGhost();
    Refresh();
}
void SettingsPanel::NextGhostOpacity() {
    if (auto* c = Controller()) {
        const float now = c->Current().ghostOpacity;
        const float next = std::floor((std::isfinite(now) ? now : 0.f) * 4.f + 1e-3f) / 4.f + 0.25f;
        c->SetGhostOpacity(next > 1.001f ? 0.25f : next);
    }
    Refresh();
}

void SettingsPanel::NextLanguage() {
    if (auto* c = Controller()) c->NextLanguage();
    Refresh();
}

void SettingsPanel::Update() {
    const GameObject* p = settingsPanel.get();
    if (p && p->activeSelf()) Refresh();
}

void SettingsPanel::Refresh() {
    const SettingsController* c = Controller();
    const GameSettings s = c ? c->Current() : GameSettings{};
    if (Slider* b = musicBar.get()) b->value = s.musicVolume;
    if (Slider* b = effectsBar.get()) b->value = s.effectsVolume;
    if (Text* t = musicValue.get()) t->text = Percent(s.musicVolume);
    if (Text* t = effectsValue.get()) t->text = Percent(s.effectsVolume);
    ShowState(muteState, muteFace, s.mute);
    ShowState(fullscreenState, fullscreenFace, s.fullscreen);
    ShowState(shakeState, shakeFace, s.screenShake);
    ShowState(ghostState, ghostFace, s.ghostShown);
    if (Text* t = ghostOpacity.get()) t->text = Percent(s.ghostOpacity);
    if (Text* t = languageName.get()) {
        for (const Translation::Language& l : Translation::Languages())
            if (l.code == Translation::Current()) t->text = l.name;
    }
}

namespace panels {

namespace {

constexpr float kRowLeft = 70;      // captions, from the card's left edge
constexpr float kControlX = 60;     // the controls' centre, from the card's centre

// The rows' centres from the card's centre, one finger apart.
constexpr float Row(int n) { return 330 - static_cast<float>(n) * space::kTouchPitch; }

void Caption(World& world, GameObject* card, float y, const Words& text) {
    Label(world, card, {.name = "caption", .at = at::kLeft, .pos = {kRowLeft + 160, y}, .size = {320, 80}, .text = text,
                        .color = colors::kText, .align = TextAlign::Left})
        ->shadow = false;
}

// A volume row: a caption, − and + buttons around a bar, and the value in per cent.
void VolumeRow(World& world, GameObject* card, float y, const Words& caption, const std::string& what,
               SettingsPanel* panel, void (SettingsPanel::*down)(), void (SettingsPanel::*up)(), WidgetRef<Slider>& bar,
               WidgetRef<Text>& value) {
    Caption(world, card, y, caption);
    const ButtonLook look{.color = colors::kBlue, .fontSize = type::kHeading, .cornerRadius = 30};
    MakeButton(world, card, {.name = "btn" + what + "Down", .pos = {kControlX - 230, y}, .size = {96, 96}, .text = "-",
                             .look = look, .onClick = Call(panel, down)});
    MakeButton(world, card, {.name = "btn" + what + "Up", .pos = {kControlX + 230, y}, .size = {96, 96}, .text = "+",
                             .look = look, .onClick = Call(panel, up)});
    GameObject* barObject = Box(world, bar.name(), card, at::kCenter, {kControlX, y}, {320, 40});
    auto* slider = barObject->AddComponent<Slider>();
    slider->fillColor = colors::kViolet;
    slider->backgroundColor = colors::kWellDark;
    bar = slider;
    Text* t = Label(world, card, {.name = value, .at = at::kRight, .pos = {-90, y}, .size = {140, 80},
                                  .color = colors::kViolet, .align = TextAlign::Right});
    t->shadow = false;
}

// An on/off row: a caption and a toggle button showing the state.
void ToggleRow(World& world, GameObject* card, float y, const Words& caption, SettingsPanel* panel,
               void (SettingsPanel::*toggle)(), Ref<Text>& state, WidgetRef<Image>& face) {
    Caption(world, card, y, caption);
    Button* b = MakeButton(world, card, {.name = face.name(), .pos = {kControlX, y}, .size = {240, 96},
                                         .text = Tr("OFF"),
                                         .look = {.color = colors::kMuted, .fontSize = type::kBody, .cornerRadius = 30},
                                         .onClick = Call(panel, toggle)});
    state = ButtonLabel(b);
    face = b->gameObject().GetComponent<Image>();
}

} // namespace

SettingsPanel* BuildSettingsPanel(World& world, GameObject* parent) {
    GameObject* holder = Cover(world, "settings", parent);
    auto* panel = holder->AddComponent<SettingsPanel>();
    Dialog d = MakeDialog(world, panel->settingsPanel, holder, {1060, 1000}, Tr("SETTINGS"), colors::kViolet);
    GameObject* card = d.card;

    VolumeRow(world, card, Row(0), Tr("Music"), "Music", panel, &SettingsPanel::MusicDown, &SettingsPanel::MusicUp,
              panel->musicBar, panel->musicValue);
    VolumeRow(world, card, Row(1), Tr("Effects"), "Effects", panel, &SettingsPanel::EffectsDown, &SettingsPanel::EffectsUp,
              panel->effectsBar, panel->effectsValue);
    ToggleRow(world, card, Row(2), Tr("Mute"), panel, &SettingsPanel::ToggleMute, panel->muteState, panel->muteFace);
    ToggleRow(world, card, Row(3), Tr("Fullscreen"), panel, &SettingsPanel::ToggleFullscreen, panel->fullscreenState,
              panel->fullscreenFace);
    ToggleRow(world, card, Row(4), Tr("Screen shake"), panel, &SettingsPanel::ToggleScreenShake, panel->shakeState,
              panel->shakeFace);
    // The language, named in itself; each press goes on to the next one.
    Caption(world, card, Row(5), Tr("Language"));
    Button* language = MakeButton(world, card,
                                  {.name = "btnNextLanguage", .pos = {kControlX + 80, Row(5)}, .size = {400, 96},
                                   .text = "English",
                                   .look = {.color = colors::kBlue, .fontSize = type::kBody, .cornerRadius = 30},
                                   .onClick = Call(panel, &SettingsPanel::NextLanguage)});
    panel->languageName = ButtonLabel(language);
    // The best earlier run racing along: shown or not, and how solid.
    Caption(world, card, Row(6), Tr("Ghost"));
    Button* ghost = MakeButton(world, card, {.name = panel->ghostFace.name(), .pos = {kControlX - 90, Row(6)},
                                             .size = {200, 96}, .text = Tr("OFF"),
                                             .look = {.color = colors::kMuted, .fontSize = type::kBody, .cornerRadius = 30},
                                             .onClick = Call(panel, &SettingsPanel::ToggleGhost)});
    panel->ghostState = ButtonLabel(ghost);
    panel->ghostFace = ghost->gameObject().GetComponent<Image>();
    Button* opacity = MakeButton(world, card, {.name = "btnGhostOpacity", .pos = {kControlX + 170, Row(6)},
                                               .size = {200, 96}, .text = "50%",
                                               .look = {.color = colors::kBlue, .fontSize = type::kBody, .cornerRadius = 30},
                                               .onClick = Call(panel, &SettingsPanel::NextGhostOpacity)});
    Text* opacityText = ButtonLabel(opacity);
    opacityText->gameObject().name = panel->ghostOpacity.name();
    panel->ghostOpacity = opacityText;
    Button* close = MakeButton(world, card, {.name = "btnCloseSettings", .at = at::kTopRight, .pos = {-6, -6},
                                             .size = {110, 110},
                                             .look = {.color = colors::kRed, .icon = "cross", .cornerRadius = 55},
                                             .onClick = Call(panel, &SettingsPanel::CloseSettings)});
    close->focus.backAction = true;

    // Every button of the dialog clicks.
    for (Button* b : card->GetComponentsInChildren<Button>(true))
        b->AddListener([&world] { Clicked(world); });
    d.root->SetActive(false);
    return panel;
}

void OpenSettingsOf(World& world) {
    if (auto* panel = world.FindObjectOfType<SettingsPanel>()) panel->OpenSettings();
}

} // namespace panels
} // namespace mk
