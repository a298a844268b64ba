// Buttons with an icon and a label, drawn and audited: the label keeps a gap from the icon and
// fits the room beside it however long the words (translations, prices set later).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Stage.h"
#include "content/ui/UiKit.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Widgets.h"
#include "support/NoDisplay.h"

using namespace mk;

namespace {

struct Case {
    Vector2 size;
    std::string text;
    ui::ButtonLook look;
    std::string later;  // set after the button is made, as a price is
};

} // namespace

TEST(UiKitButton, LabelsKeepClearOfTheirIconAtAnyLength) {
    const std::vector<Case> cases = {
        {{300, 104}, "MENU", {.color = ui::colors::kVioletDark, .icon = "home", .fontSize = ui::type::kBody}, ""},
        {{460, 100}, "+100 ДАРОМ", {.color = ui::colors::kVioletDark, .icon = "video"}, ""},
        {{460, 100}, "+100 БЕСПЛАТНЫХ МОНЕТ ЗА ВИДЕО", {.color = ui::colors::kVioletDark, .icon = "video"},
         ""},
        {{200, 90}, "ПРОПУСТИТЬ УРОВЕНЬ", {.color = ui::colors::kVioletDark, .icon = "video", .fontSize = ui::type::kSmall},
         ""},
        {{460, 114}, "000000", {.color = ui::colors::kVioletDark, .icon = "coin"}, "1000000"},
        {{420, 130}, "W", {.color = ui::colors::kVioletDark, .icon = "play", .fontSize = ui::type::kTitle},
         "WWWWWWWWWWWW"},
    };
    for (const Case& c : cases) {
        test::NoDisplay noDisplay;
        World world;
        test::MainCamera(world, {1, 1, 1, 1});
        GameObject* canvas = test::ScreenCanvas(world);
        Button* button = ui::MakeButton(world, canvas, {.name = "btn", .size = c.size, .text = c.text, .look = c.look});
        if (!c.later.empty()) ui::ButtonLabel(button)->text = c.later;
        OffscreenRenderer offscreen(kScreenshotWidth, kScreenshotHeight);
        const std::vector<std::string> faults = offscreen.Audit(world);
        EXPECT_TRUE(faults.empty()) << (c.later.empty() ? c.text : c.later) << ": " << ::testing::PrintToString(faults);
    }
}
