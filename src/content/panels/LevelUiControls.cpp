// The race controls every level shares: the big jump button and the pause button.
#include "content/panels/Panels.h"
#include "content/ui/UiKit.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"

namespace mk::panels {

using namespace ui;

void BuildLevelControls(World& world, GameObject* uiLevel, MenuManager& menu) {
    // Big and low on the right, where a thumb rests; its handlers come with the race manager.
    Button* jump = MakeButton(world, "btnJump", uiLevel, at::kBottomRight, {-230, 220}, {320, 320}, "",
                              {colors::kOrange, "", 0, 160}, nullptr);
    Icon(world, "icon", &jump->gameObject(), at::kCenter, {0, 40}, 150, "chevron");
    RimOn(Label(world, "label", &jump->gameObject(), at::kCenter, {0, -80}, {280, 70}, "JUMP", type::kBody * 1.1f, colors::kWhite),
          colors::kOrange);
    menu.btnJump = &jump->gameObject();

    // A decided race has nothing to pause: the end panels take over.
    MakeButton(world, "btnOpenPanelMenu", uiLevel, at::kTopRight, {-92, -86}, {124, 124}, "",
               {colors::kBlue, "pause", 0, 62}, Call(&menu, &MenuManager::OpenPauseIfRacing));
}

} // namespace mk::panels
