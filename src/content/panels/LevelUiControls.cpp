// The race controls every level shares: the big jump button and the pause button.
#include "content/panels/Panels.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiPadGlyph.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

void BuildLevelControls(World& world, GameObject* uiLevel, MenuManager& menu) {
    // Big and low on the right, where a thumb rests; its handlers come with the race manager.
    Button* jump = MakeButton(world, "btnJump", uiLevel, at::kBottomRight, {-230, 220}, {320, 320}, "",
                              {colors::kOrange, "", 0, 160}, nullptr);
    Image* chevron = Icon(world, "icon", &jump->gameObject(), at::kCenter, {0, 40}, 150, "chevron");
    // After a pad was used the face shows the pad's jump button instead of the chevron.
    GameObject* badge = Box(world, "padButton", &jump->gameObject(), at::kCenter, {0, 40}, {136, 136});
    Paint(badge, "circle", palette::Alpha(colors::kInk, 0.28f));
    auto* glyph = jump->gameObject().AddComponent<UiPadGlyph>();
    glyph->glyph = Label(world, "glyph", badge, at::kCenter, {0, 2}, {136, 136}, "A", type::kTitle, colors::kWhite);
    glyph->badge = badge;
    glyph->icon = &chevron->gameObject();
    badge->SetActive(false);
    RimOn(Label(world, "label", &jump->gameObject(), at::kCenter, {0, -80}, {280, 70}, Tr("JUMP"), type::kBody * 1.1f,
                colors::kWhite),
          colors::kOrange);
    jump->focus.jumpControl = true;
    menu.btnJump = &jump->gameObject();

    // A decided race has nothing to pause: the end panels take over.
    MakeButton(world, "btnOpenPanelMenu", uiLevel, at::kTopRight, {-92, -86}, {124, 124}, "",
               {colors::kBlue, "pause", 0, 62}, Call(&menu, &MenuManager::OpenPauseIfRacing))
        ->focus.backAction = true;
}

} // namespace mk::panels
