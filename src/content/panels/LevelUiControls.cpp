// The race controls every level shares: the big jump button and the pause button.
#include "content/panels/Panels.h"
#include "content/panels/SoundCaptions.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiPadGlyph.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

void BuildLevelControls(World& world, GameObject* uiLevel, MenuManager& menu) {
    // Big and low on the right, where a thumb rests; its handlers come with the race manager.
    Button* jump = MakeButton(world, uiLevel, {.name = menu.btnJump, .at = at::kBottomRight, .pos = {-230, 220},
                                               .size = {320, 320},
                                               .look = {.color = colors::kOrange, .cornerRadius = 160}});
    Image* chevron = Icon(world, "icon", &jump->gameObject(), at::kCenter, {0, 40}, 150, "chevron");
    // After a pad was used the face shows the pad's jump button instead of the chevron.
    GameObject* badge = Box(world, "padButton", &jump->gameObject(), at::kCenter, {0, 40}, {136, 136});
    Paint(badge, "circle", palette::Alpha(colors::kInk, 0.28f));
    auto* glyph = jump->gameObject().AddComponent<UiPadGlyph>();
    glyph->glyph = Label(world, badge, {.name = "glyph", .pos = {0, 2}, .size = {136, 136}, .text = "A",
                                        .fontSize = type::kTitle});
    glyph->badge = badge;
    glyph->icon = &chevron->gameObject();
    badge->SetActive(false);
    RimOn(Label(world, &jump->gameObject(), {.name = "label", .pos = {0, -80}, .size = {280, 70}, .text = Tr("JUMP"),
                                             .fontSize = type::kBody * 1.1f}),
          colors::kOrange);
    jump->focus.jumpControl = true;

    // A decided race has nothing to pause: the end panels take over.
    MakeButton(world, uiLevel, {.name = "btnOpenPanelMenu", .at = at::kTopRight, .pos = {-92, -86}, .size = {124, 124},
                                .look = {.color = colors::kBlue, .icon = "pause", .cornerRadius = 62},
                                .onClick = Call(&menu, &MenuManager::OpenPauseIfRacing)})
        ->focus.backAction = true;

    // The sound cues in words, under the lap counter, clear of the start prompt's middle.
    auto* captions = uiLevel->AddComponent<SoundCaptions>();
    GameObject* plate = Box(world, "soundCaption", uiLevel, at::kTop, {0, -190}, {520, 84});
    Paint(plate, "bar", palette::Alpha(colors::kNight, 0.86f), 42);
    Text* words = Label(world, plate, {.name = "text", .size = {500, 76}, .fontSize = type::kBody});
    words->shrinkToFit = true;
    captions->plate = plate;
    captions->text = words;
    plate->SetActive(false);
}

} // namespace mk::panels
