// The settings dialog: volumes, mute, screen shake, the language, fullscreen and the ghost, and what makes the
// game easier to see and play, on pages of rows.
#include "content/panels/PanelsSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/panels/Panels.h"
#include "content/audio/SoundEffects.h"
#include "content/ui/UiKit.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "services/SettingsController.h"
#include "platform/Translation.h"

namespace mk {

using namespace ui;

namespace {

// Runs the settings dialog and builds its widgets. A button press calls a SettingsPanel method,
// which passes the change to the SettingsController and then has Refresh copy the current settings
// back into the widgets, so the panel keeps no settings of its own. Update does the same copy
// while the dialog is open, and also collects the key or button heard for the jump switch, through
// state shared in Presentation. The builder lays the rows out on pages and fills the panel's
// references, which Refresh and ShowPage then work through. Without a controller, presses change
// nothing and the default settings are shown.
std::string Percent(float v) {
    // Has to come before the clamp, which lets NaN through, and rounding a NaN to an integer has
    // no defined result. After it, 0.256 reads as 26%, and anything above 1 as 100%.
    if (!std::isfinite(v)) v = 0;
    return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 100))) + "%";
}

// Volumes move in whole steps so repeated presses land on 0 and 1 exactly.
float Stepped(float v, float delta) {
    if (!std::isfinite(v)) v = 0;
    // Rounding to a step count pulls values that lie between steps onto the grid: 0.34 raised by
    // 0.1 is 4.4 steps and becomes 0.4, and lowered by 0.1 it is 2.4 steps and becomes 0.2. It
    // also stops small float errors from adding up over many presses. The clamp makes a press at
    // either end harmless.
    const float steps = std::round((v + delta) / SettingsPanel::kVolumeStep);
    return std::clamp(steps * SettingsPanel::kVolumeStep, 0.f, 1.f);
}

// Label and face are checked separately, so a toggle that has only one of them still shows its
// state there.
void ShowState(const Ref<Text>& text, const Ref<Image>& face, bool on) {
    if (Text* t = text.get()) t->text = on ? Tr("ON") : Tr("OFF");
    if (Image* i = face.get()) i->color = on ? colors::kGreen : colors::kMuted;
}

// The sound player is looked up at each click rather than kept, so a world without one just stays
// silent.
void Clicked(World& world) {
    if (auto* sounds = world.FindObjectOfType<SoundEffects>()) sounds->PlayButton();
}

} // namespace

// The reference is kept once found and searched for again when it is empty. The result can still
// be null, so callers have to check it.
SettingsController* SettingsPanel::Controller() {
    if (!settings) settings = World::Get().FindObjectOfType<SettingsController>();
    return settings.get();
}

// Goes back to the first page each time, and fills in the widgets before the dialog is switched
// on, so that it doesn't appear with old values.
void SettingsPanel::OpenSettings() {
    ShowPage(0);
    Refresh();
    if (GameObject* p = settingsPanel.get()) p->SetActive(true);
}

// Nothing to confirm or undo here: each press has already handed its change to the controller.
void SettingsPanel::CloseSettings() {
    if (GameObject* p = settingsPanel.get()) p->SetActive(false);
}

// The member pointer picks the setting, so the music, effects and rumble buttons share this path.
// The new level is worked out from the controller's current value, not from the bar on screen.
// Refresh then shows what the controller ended up with.
void SettingsPanel::Step(float GameSettings::*level, float delta) {
    if (auto* c = Controller()) c->SetLevel(level, Stepped(c->Current().*level, delta));
    Refresh();
}
// For plain on/off settings that go through the controller's general Toggle. Mute, fullscreen,
// screen shake, reduced motion and the ghost have controller methods of their own and don't come
// this way.
void SettingsPanel::Flip(bool GameSettings::*flag) {
    if (auto* c = Controller()) c->Toggle(flag);
    Refresh();
}

void SettingsPanel::MusicDown() { Step(&GameSettings::musicVolume, -kVolumeStep); }
void SettingsPanel::MusicUp() { Step(&GameSettings::musicVolume, kVolumeStep); }
void SettingsPanel::EffectsDown() { Step(&GameSettings::effectsVolume, -kVolumeStep); }
void SettingsPanel::EffectsUp() { Step(&GameSettings::effectsVolume, kVolumeStep); }
void SettingsPanel::RumbleDown() { Step(&GameSettings::rumbleStrength, -kVolumeStep); }
void SettingsPanel::RumbleUp() { Step(&GameSettings::rumbleStrength, kVolumeStep); }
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

void SettingsPanel::ToggleReducedMotion() {
    // The controller takes the wanted value here instead of flipping it itself, so the opposite of
    // the current one is passed.
    if (auto* c = Controller()) c->ChooseReducedMotion(!c->Current().reducedMotion);
    Refresh();
}
void SettingsPanel::ToggleForgivingInput() { Flip(&GameSettings::forgivingInput); }
void SettingsPanel::ToggleSoundCaptions() { Flip(&GameSettings::soundCaptions); }
void SettingsPanel::ToggleRumble() { Flip(&GameSettings::rumble); }

// Only starts or stops the listening; the name that is heard arrives later through
// Presentation::heardSwitch, and Update hands it to the controller.
void SettingsPanel::BindJumpSwitch() {
    Presentation& feel = Presentation::Of(gameObject().world());
    if (feel.listeningForSwitch) {
        feel.listeningForSwitch = false;
        // An empty name means no switch, and Refresh shows it as NONE. A press while waiting
        // therefore also drops the binding that was there before, not just the wait.
        if (auto* c = Controller()) c->SetJumpSwitch({});
    } else {
        // A name left over from earlier must go before listening starts, or Update would bind it
        // as if it had just been pressed.
        feel.heardSwitch.clear();
        feel.listeningForSwitch = true;
    }
    Refresh();
}

void SettingsPanel::ToggleGhost() {
    if (auto* c = Controller()) c->ToggleGhost();
    Refresh();
}

void SettingsPanel::NextGhostOpacity() {
    if (auto* c = Controller()) {
        const float now = c->Current().ghostOpacity;
        // Drops to the quarter at or below the current value, then adds one: 0.5 gives 0.75, and
        // 0.6 gives 0.75 too. The small 1e-3 keeps a value a hair under a quarter, such as 0.4999,
        // from being taken for the quarter below and landing on 0.5 again. A value that isn't
        // finite counts as 0 and gives 0.25.
        const float next = std::floor((std::isfinite(now) ? now : 0.f) * 4.f + 1e-3f) / 4.f + 0.25f;
        // From 1 the next step would be 1.25, which goes round to 0.25. The limit is slightly
        // above 1 so that a rounding error can't make full opacity unreachable.
        c->SetGhostOpacity(next > 1.001f ? 0.25f : next);
    }
    Refresh();
}

void SettingsPanel::NextScanSpeed() {
    if (auto* c = Controller()) c->NextScanSpeed();
    Refresh();
}

// May ask for a page past either end; ShowPage brings the index back into range.
void SettingsPanel::NextPage() { ShowPage(page + 1); }
void SettingsPanel::PreviousPage() { ShowPage(page - 1); }

void SettingsPanel::ShowPage(int index) {
    const int count = static_cast<int>(pages.size());
    // Before the builder has added pages there is nothing to show, and the remainder below would
    // divide by zero.
    if (count == 0) return;
    // The remainder of a negative number is negative in C++, hence the added count: with 3 pages,
    // -1 becomes -1 + 3 = 2, the last page, and 3 becomes 0.
    page = ((index % count) + count) % count;  // round from the last page to the first
    for (int i = 0; i < count; ++i)
        if (GameObject* p = pages[static_cast<std::size_t>(i)].get()) p->SetActive(i == page);
    if (Text* t = pageNumber.get()) t->text = std::to_string(page + 1) + "/" + std::to_string(count);
}

void SettingsPanel::NextLanguage() {
    if (auto* c = Controller()) c->NextLanguage();
    Refresh();
}

// Runs while the dialog is hidden too, because the panel sits on the holder and not on the dialog,
// so a switch heard after closing is still bound.
void SettingsPanel::Update() {
    Presentation& feel = Presentation::Of(gameObject().world());
    if (!feel.heardSwitch.empty()) {
        if (auto* c = Controller()) c->SetJumpSwitch(feel.heardSwitch);
        // Cleared so that one press is bound once and not again on the next frame. This happens
        // even without a controller, in which case the name is dropped.
        feel.heardSwitch.clear();
    }
    const GameObject* p = settingsPanel.get();
    // Repeated each frame while open, so that a setting changed from outside this dialog shows up
    // as well.
    if (p && p->activeSelf()) Refresh();
}

// The one place where settings turn into widget state. It works on a single copy of the settings,
// and a widget that is missing is skipped, so it can be called at any time.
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
    ShowState(reducedMotionState, reducedMotionFace, s.reducedMotion);
    ShowState(forgivingState, forgivingFace, s.forgivingInput);
    ShowState(captionsState, captionsFace, s.soundCaptions);
    ShowState(rumbleState, rumbleFace, s.rumble);
    if (Slider* b = rumbleBar.get()) b->value = s.rumbleStrength;
    if (Text* t = rumbleValue.get()) t->text = Percent(s.rumbleStrength);
    if (Text* t = switchName.get()) {
        const bool waiting = Presentation::Of(gameObject().world()).listeningForSwitch;
        // Waiting comes first, so the prompt hides the current binding until a switch is heard or
        // the wait is called off.
        t->text = waiting ? Tr("Press a key or button") : s.jumpSwitch.empty() ? Tr("NONE") : Words(s.jumpSwitch);
    }
    if (Text* t = scanSpeed.get()) {
        // std::to_string writes six decimals, so the tail has to be trimmed: 1.5 comes as
        // "1.500000" and becomes "1.5".
        std::string seconds = std::to_string(s.scanSeconds);
        // The search stops at the decimal point at the latest, so zeros before it survive:
        // "10.000000" becomes "10.", and the next line takes off the point.
        seconds.erase(seconds.find_last_not_of('0') + 1);
        if (!seconds.empty() && seconds.back() == '.') seconds.pop_back();
        // Zero or less means scanning is off, so the trimmed number is used only above zero.
        t->text = s.scanSeconds > 0 ? Words(seconds + " s") : Tr("OFF");
    }
    ShowState(ghostState, ghostFace, s.ghostShown);
    if (Text* t = ghostOpacity.get()) t->text = Percent(s.ghostOpacity);
    if (Text* t = languageName.get()) {
        // Matches the current code against the known languages and shows that language's own name.
        // If none matches, the label keeps the text it had.
        for (const Translation::Language& l : Translation::Languages())
            if (l.code == Translation::Current()) t->text = l.name;
    }
}

namespace panels {

namespace {

constexpr float kRowLeft = 70;      // captions, from the card's left edge
constexpr float kControlX = 90;     // the controls' centre, from the card's centre
constexpr float kCardWidth = 1060;
constexpr float kCardHeight = 940;
constexpr float kTouch = kMinTouchTarget;
// The 8 is the free space between the controls of neighbouring rows, which are kTouch high.
constexpr float kRowPitch = kTouch + 8;
constexpr float kFirstRowY = 290;
// Tied to the heights around it: the fifth row is centred at 290 - 4 * kRowPitch, and its controls
// stay above the page bar only while kTouch is at most 126. One more row per page needs a new
// first height or bar height.
constexpr int kRowsPerPage = 5;
constexpr float kPageBarY = -372;

// A row of the dialog: its caption on the left; its controls are placed in the row, whose
// centre is the card's centre at height y, and are read with the caption.
GameObject* Row(World& world, GameObject* page, float y, const std::string& what, const Words& text) {
    GameObject* row = Box(world, "row" + what, page, at::kCenter, {0, y}, {kCardWidth, kRowPitch});
    // The centre is kRowLeft plus half of the 290 width, so the text starts at kRowLeft. It ends
    // 170 left of the card's centre, which is the room the controls have to keep clear of.
    Text* caption = Label(world, row, {.name = "caption", .at = at::kLeft, .pos = {kRowLeft + 145, 0}, .size = {290, 90},
                                       .text = text, .color = colors::kText, .align = TextAlign::Left});
    caption->shadow = false;
    caption->shrinkToFit = true;
    return row;
}

// A volume row: a caption, − and + buttons around a bar, and the value in per cent.
void VolumeRow(World& world, GameObject* page, float y, const Words& caption, const std::string& what,
               SettingsPanel* panel, void (SettingsPanel::*down)(), void (SettingsPanel::*up)(), WidgetRef<Slider>& bar,
               WidgetRef<Text>& value) {
    GameObject* row = Row(world, page, y, what, caption);
    const ButtonLook look{.color = colors::kBlue, .fontSize = type::kHeading, .cornerRadius = 30};
    // The buttons are centred 190 either side of the bar's middle and the bar reaches 110, which
    // leaves 80 for half a button plus the gap.
    MakeButton(world, row, {.name = "btn" + what + "Down", .pos = {kControlX - 190, 0}, .size = {kTouch, kTouch},
                            .text = "-", .look = look, .onClick = Call(panel, down)});
    MakeButton(world, row, {.name = "btn" + what + "Up", .pos = {kControlX + 190, 0}, .size = {kTouch, kTouch},
                            .text = "+", .look = look, .onClick = Call(panel, up)});
    // The object takes its name from the panel's reference, so the name is written in one place;
    // the slider is stored in that same reference once it is set up.
    GameObject* barObject = Box(world, bar.name(), row, at::kCenter, {kControlX, 0}, {220, 40});
    auto* slider = barObject->AddComponent<Slider>();
    slider->fillColor = colors::kViolet;
    slider->backgroundColor = colors::kWellDark;
    bar = slider;
    Text* t = Label(world, row, {.name = value, .at = at::kRight, .pos = {-90, 0}, .size = {130, 80},
                                 .color = colors::kViolet, .align = TextAlign::Right});
    t->shadow = false;
}

// An on/off row: a caption and a toggle button showing the state.
void ToggleRow(World& world, GameObject* page, float y, const std::string& what, const Words& caption,
               SettingsPanel* panel, void (SettingsPanel::*toggle)(), Ref<Text>& state, WidgetRef<Image>& face) {
    GameObject* row = Row(world, page, y, what, caption);
    Button* b = MakeButton(world, row, {.name = face.name(), .pos = {kControlX + 80, 0}, .size = {260, kTouch},
                                        .text = Tr("OFF"),
                                        .look = {.color = colors::kMuted, .fontSize = type::kBody, .cornerRadius = 30},
                                        .onClick = Call(panel, toggle)});
    // The panel keeps the button's own label and image, and ShowState rewrites both. The OFF text
    // and muted colour given above only last until the first Refresh.
    state = ButtonLabel(b);
    face = b->gameObject().GetComponent<Image>();
}

// A row with one wide button that says the setting's state; its label.
Text* WideButtonRow(World& world, GameObject* page, float y, const std::string& what, const Words& caption,
                    const std::string& button, std::function<void()> onClick) {
    GameObject* row = Row(world, page, y, what, caption);
    Button* b = MakeButton(world, row, {.name = button, .pos = {kControlX + 80, 0}, .size = {400, kTouch}, .text = "-",
                                        .look = {.color = colors::kBlue, .fontSize = type::kBody, .cornerRadius = 30},
                                        .onClick = std::move(onClick)});
    Text* label = ButtonLabel(b);
    // The text changes while the game runs and its length isn't known here: a key's name, a
    // language or the waiting prompt has to fit the same button.
    label->shrinkToFit = true;
    return label;
}

// The language, named in itself; each press goes on to the next one.
void LanguageRow(World& world, GameObject* page, float y, SettingsPanel* panel) {
    panel->languageName = WideButtonRow(world, page, y, "Language", Tr("Language"), "btnNextLanguage",
                                        Call(panel, &SettingsPanel::NextLanguage));
}

// The best earlier run racing along: shown or not, and how solid.
void GhostRow(World& world, GameObject* page, float y, SettingsPanel* panel) {
    // Two narrower buttons share the space of one control: 200 wide with centres 260 apart, which
    // leaves 60 between them.
    GameObject* row = Row(world, page, y, "Ghost", Tr("Ghost"));
    const ButtonLook look{.color = colors::kMuted, .fontSize = type::kBody, .cornerRadius = 30};
    Button* shown = MakeButton(world, row, {.name = panel->ghostFace.name(), .pos = {kControlX - 50, 0},
                                            .size = {200, kTouch}, .text = Tr("OFF"), .look = look,
                                            .onClick = Call(panel, &SettingsPanel::ToggleGhost)});
    panel->ghostState = ButtonLabel(shown);
    panel->ghostFace = shown->gameObject().GetComponent<Image>();
    Button* opacity = MakeButton(world, row, {.name = "btnGhostOpacity", .pos = {kControlX + 210, 0},
                                              .size = {200, kTouch}, .text = "50%",
                                              .look = {.color = colors::kBlue, .fontSize = type::kBody, .cornerRadius = 30},
                                              .onClick = Call(panel, &SettingsPanel::NextGhostOpacity)});
    Text* opacityText = ButtonLabel(opacity);
    // MakeButton was given a name for the button only, so its label's object is renamed here to
    // match the panel's reference.
    opacityText->gameObject().name = panel->ghostOpacity.name();
    panel->ghostOpacity = opacityText;
}

// The page bar: back, "1/2", forward.
void PageBar(World& world, GameObject* card, SettingsPanel* panel) {
    // Hangs on the card and not on a page, so it stays in place when ShowPage switches pages off.
    // The "1/1" in its label is a filler that ShowPage replaces.
    GameObject* bar = Box(world, "settingsPages", card, at::kCenter, {0, kPageBarY}, {kCardWidth, kTouch});
    const ButtonLook look{.color = colors::kViolet, .fontSize = type::kHeading, .cornerRadius = 30};
    MakeButton(world, bar, {.name = "btnSettingsPrevious", .pos = {-170, 0}, .size = {kTouch, kTouch}, .text = "<",
                            .look = look, .onClick = Call(panel, &SettingsPanel::PreviousPage)});
    MakeButton(world, bar, {.name = "btnSettingsNext", .pos = {170, 0}, .size = {kTouch, kTouch}, .text = ">",
                            .look = look, .onClick = Call(panel, &SettingsPanel::NextPage)});
    Label(world, bar, {.name = panel->pageNumber, .size = {180, 80}, .text = "1/1", .color = colors::kText})->shadow = false;
}

} // namespace

SettingsPanel* BuildSettingsPanel(World& world, GameObject* parent) {
    // The holder stays active and only the dialog below it is hidden; that keeps Update running
    // and lets OpenSettingsOf find the panel.
    GameObject* holder = Cover(world, "settings", parent);
    auto* panel = holder->AddComponent<SettingsPanel>();
    Dialog d = MakeDialog(world, panel->settingsPanel, holder, {kCardWidth, kCardHeight}, Tr("SETTINGS"), colors::kViolet);
    GameObject* card = d.card;

    // Each row goes on the current page at the next height; a full page starts another.
    using RowBuilder = std::function<void(GameObject* page, float y)>;
    // The order of this list is the order on screen and decides which page a row lands on, so
    // inserting a row moves those after it. The builders capture locals by reference, which holds
    // because they are run only by the loop below, before this function returns.
    const std::vector<RowBuilder> rows = {
        [&](GameObject* p, float y) {
            VolumeRow(world, p, y, Tr("Music"), "Music", panel, &SettingsPanel::MusicDown, &SettingsPanel::MusicUp,
                      panel->musicBar, panel->musicValue);
        },
        [&](GameObject* p, float y) {
            VolumeRow(world, p, y, Tr("Effects"), "Effects", panel, &SettingsPanel::EffectsDown,
                      &SettingsPanel::EffectsUp, panel->effectsBar, panel->effectsValue);
        },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "Mute", Tr("Mute"), panel, &SettingsPanel::ToggleMute, panel->muteState, panel->muteFace);
        },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "Shake", Tr("Screen shake"), panel, &SettingsPanel::ToggleScreenShake,
                      panel->shakeState, panel->shakeFace);
        },
        [&](GameObject* p, float y) { LanguageRow(world, p, y, panel); },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "Fullscreen", Tr("Fullscreen"), panel, &SettingsPanel::ToggleFullscreen,
                      panel->fullscreenState, panel->fullscreenFace);
        },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "ReducedMotion", Tr("Reduced motion"), panel, &SettingsPanel::ToggleReducedMotion,
                      panel->reducedMotionState, panel->reducedMotionFace);
        },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "ForgivingInput", Tr("Forgiving jumps"), panel,
                      &SettingsPanel::ToggleForgivingInput, panel->forgivingState, panel->forgivingFace);
        },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "SoundCaptions", Tr("Sound captions"), panel, &SettingsPanel::ToggleSoundCaptions,
                      panel->captionsState, panel->captionsFace);
        },
        [&](GameObject* p, float y) {
            panel->switchName = WideButtonRow(world, p, y, "JumpSwitch", Tr("Jump switch"), "btnBindJumpSwitch",
                                              Call(panel, &SettingsPanel::BindJumpSwitch));
        },
        [&](GameObject* p, float y) {
            panel->scanSpeed = WideButtonRow(world, p, y, "Scanning", Tr("Scanning"), "btnScanSpeed",
                                             Call(panel, &SettingsPanel::NextScanSpeed));
        },
        [&](GameObject* p, float y) {
            ToggleRow(world, p, y, "Rumble", Tr("Rumble"), panel, &SettingsPanel::ToggleRumble, panel->rumbleState,
                      panel->rumbleFace);
        },
        [&](GameObject* p, float y) {
            VolumeRow(world, p, y, Tr("Rumble strength"), "RumbleStrength", panel, &SettingsPanel::RumbleDown,
                      &SettingsPanel::RumbleUp, panel->rumbleBar, panel->rumbleValue);
        },
        [&](GameObject* p, float y) { GhostRow(world, p, y, panel); },
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With five rows to a page, i = 7 is slot 2 of the second page, two pitches below the
        // first row. The 14 rows make three pages, the last with four.
        const std::size_t slot = i % kRowsPerPage;
        // Also true for i = 0, so there is a page before the first row asks for pages.back().
        if (slot == 0) {
            GameObject* page = Cover(world, "settingsPage" + std::to_string(panel->pages.size() + 1), card);
            panel->pages.emplace_back(page);
        }
        rows[i](panel->pages.back().get(), kFirstRowY - kRowPitch * static_cast<float>(slot));
    }
    PageBar(world, card, panel);

    // Belongs before the loop below, which gives the click sound to the buttons it finds under the
    // card at that moment. A button added after it would make no sound.
    Button* close = MakeButton(world, card, {.name = "btnCloseSettings", .at = at::kTopRight, .pos = {-6, -6},
                                             .size = {kTouch, kTouch},
                                             .look = {.color = colors::kRed, .icon = "cross", .cornerRadius = kTouch / 2},
                                             .onClick = Call(panel, &SettingsPanel::CloseSettings)});
    close->focus.backAction = true;

    // Every button of the dialog clicks.
    for (Button* b : card->GetComponentsInChildren<Button>(true))
        b->AddListener([&world] { Clicked(world); });
    // The builder never calls ShowPage, so the pages are not yet narrowed down to one. Switching
    // this root on directly would skip that step, which OpenSettings does first.
    d.root->SetActive(false);
    return panel;
}

// Lets other menus open the dialog without holding a pointer to it; in a world without a settings
// panel the call does nothing.
void OpenSettingsOf(World& world) {
    if (auto* panel = world.FindObjectOfType<SettingsPanel>()) panel->OpenSettings();
}

} // namespace panels
} // namespace mk
