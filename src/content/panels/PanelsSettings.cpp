// The settings dialog: volumes, mute, fullscreen, screen shake and the language.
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
    if (Text* t = languageName.get()) {
        for (const Translation::Language& l : Translation::Languages())
            if (l.code == Translation::Current()) t->text = l.name;
    }
}

namespace panels {

namespace {

constexpr float kRowLeft = 70;      // captions, from the card's left edge
constexpr float kControlX = 60;     // the controls' centre, from the card's centre
constexpr float kCardWidth = 1060;
constexpr float kRowHeight = 110;

// A row of the dialog: its caption on the left; its controls are placed in the row, whose
// centre is the card's centre at height y, and are read with the caption.
GameObject* Row(World& world, GameObject* card, float y, const std::string& what, const Words& text) {
    GameObject* row = Box(world, "row" + what, card, at::kCenter, {0, y}, {kCardWidth, kRowHeight});
    Label(world, row, {.name = "caption", .at = at::kLeft, .pos = {kRowLeft + 160, 0}, .size = {320, 80}, .text = text,
                       .color = colors::kText, .align = TextAlign::Left})
        ->shadow = false;
    return row;
}

// A volume row: a caption, − and + buttons around a bar, and the value in per cent.
void VolumeRow(World& world, GameObject* card, float y, const Words& caption, const std::string& what,
               SettingsPanel* panel, void (SettingsPanel::*down)(), void (SettingsPanel::*up)(), WidgetRef<Slider>& bar,
               WidgetRef<Text>& value) {
    GameObject* row = Row(world, card, y, what, caption);
    const ButtonLook look{.color = colors::kBlue, .fontSize = type::kHeading, .cornerRadius = 30};
    MakeButton(world, row, {.name = "btn" + what + "Down", .pos = {kControlX - 230, 0}, .size = {96, 96}, .text = "-",
                            .look = look, .onClick = Call(panel, down)});
    MakeButton(world, row, {.name = "btn" + what + "Up", .pos = {kControlX + 230, 0}, .size = {96, 96}, .text = "+",
                            .look = look, .onClick = Call(panel, up)});
    GameObject* barObject = Box(world, bar.name(), row, at::kCenter, {kControlX, 0}, {320, 40});
    auto* slider = barObject->AddComponent<Slider>();
    slider->fillColor = colors::kViolet;
    slider->backgroundColor = colors::kWellDark;
    bar = slider;
    Text* t = Label(world, row, {.name = value, .at = at::kRight, .pos = {-90, 0}, .size = {140, 80},
                                 .color = colors::kViolet, .align = TextAlign::Right});
    t->shadow = false;
}

// An on/off row: a caption and a toggle button showing the state.
void ToggleRow(World& world, GameObject* card, float y, const std::string& what, const Words& caption,
               SettingsPanel* panel, void (SettingsPanel::*toggle)(), Ref<Text>& state, WidgetRef<Image>& face) {
    GameObject* row = Row(world, card, y, what, caption);
    Button* b = MakeButton(world, row, {.name = face.name(), .pos = {kControlX, 0}, .size = {240, 96},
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
    Dialog d = MakeDialog(world, panel->settingsPanel, holder, {1060, 900}, Tr("SETTINGS"), colors::kViolet);
    GameObject* card = d.card;

    VolumeRow(world, card, 270, Tr("Music"), "Music", panel, &SettingsPanel::MusicDown, &SettingsPanel::MusicUp,
              panel->musicBar, panel->musicValue);
    VolumeRow(world, card, 150, Tr("Effects"), "Effects", panel, &SettingsPanel::EffectsDown, &SettingsPanel::EffectsUp,
              panel->effectsBar, panel->effectsValue);
    ToggleRow(world, card, 30, "Mute", Tr("Mute"), panel, &SettingsPanel::ToggleMute, panel->muteState, panel->muteFace);
    ToggleRow(world, card, -90, "Fullscreen", Tr("Fullscreen"), panel, &SettingsPanel::ToggleFullscreen, panel->fullscreenState,
              panel->fullscreenFace);
    ToggleRow(world, card, -210, "Shake", Tr("Screen shake"), panel, &SettingsPanel::ToggleScreenShake, panel->shakeState,
              panel->shakeFace);
    // The language, named in itself; each press goes on to the next one.
    GameObject* languageRow = Row(world, card, -330, "Language", Tr("Language"));
    Button* language = MakeButton(world, languageRow,
                                  {.name = "btnNextLanguage", .pos = {kControlX + 80, 0}, .size = {400, 96},
                                   .text = "English",
                                   .look = {.color = colors::kBlue, .fontSize = type::kBody, .cornerRadius = 30},
                                   .onClick = Call(panel, &SettingsPanel::NextLanguage)});
    panel->languageName = ButtonLabel(language);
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
