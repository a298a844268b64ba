#include <gtest/gtest.h>

#include <type_traits>

#include "content/ui/UiKit.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "support/ContentUiFixture.h"

using namespace mk;
using namespace mk::ui;

namespace {

// What a builder makes decides which fields it can fill: the widget itself or its object.
static_assert(std::is_constructible_v<Name<Text>, WidgetRef<Text>&>);
static_assert(std::is_constructible_v<Name<Button>, WidgetRef<GameObject>&>);
static_assert(std::is_constructible_v<Name<GameObject>, WidgetRef<Transform>&>);
static_assert(!std::is_constructible_v<Name<GameObject>, WidgetRef<Text>&>, "a box has no text to fill it with");
static_assert(!std::is_constructible_v<Name<Text>, WidgetRef<Button>&>);

struct Panel : Component {
    WidgetRef<Text> title{"title"};
    WidgetRef<GameObject> play{"btnPlay"};
    WidgetRef<Button> shop{"btnShop"};
    WidgetRef<Transform> slot{"slot1"};
    WidgetRef<GameObject> card{"card"};
};

TEST(UiKit, ABuilderGivenAFieldNamesTheWidgetAfterItAndFillsIt) {
    World world;
    GameObject* canvas = Cover(world, "Canvas", nullptr);
    auto* panel = world.CreateObject("panel")->AddComponent<Panel>();

    Text* title = Label(world, canvas, {.name = panel->title, .size = {400, 80}, .text = "SHOP"});
    Button* play = MakeButton(world, canvas, {.name = panel->play, .size = {300, 120}, .text = "PLAY"});
    Button* shop = MakeButton(world, canvas, {.name = panel->shop, .size = {300, 120}, .look = {.icon = "bag"}});
    GameObject* slot = Box(world, panel->slot, canvas, at::kCenter, {0, 0}, {200, 200});
    GameObject* card = Card(world, panel->card, canvas, at::kCenter, {0, 0}, {600, 400});

    EXPECT_EQ(panel->title.get(), title);
    EXPECT_EQ(panel->play.get(), &play->gameObject());
    EXPECT_EQ(panel->shop.get(), shop);
    EXPECT_EQ(panel->slot.get(), &slot->transform());
    EXPECT_EQ(panel->card.get(), card);
    EXPECT_EQ(title->gameObject().name, "title");
    EXPECT_EQ(play->gameObject().name, "btnPlay");
    EXPECT_EQ(shop->gameObject().name, "btnShop");
    EXPECT_EQ(slot->name, "slot1");
    EXPECT_EQ(card->name, "card");
    // The field is filled once the widget is done: the label's text, the button's face.
    EXPECT_EQ(panel->title->text, "SHOP");
    EXPECT_NE(ButtonLabel(play), nullptr);
}

// Every field of the game's two interface forms is filled by the widget of its name: none is
// refused while the menu and a level are built.
TEST(UiKit, TheGamesScenesFillEveryFieldWithItsOwnWidget) {
    LogCapture log;
    test::UiGame g("ui-kit-fields");
    g.Frames(2);
    ASSERT_TRUE(g.W().LoadSceneNow(1));
    g.Frames(2);
    EXPECT_EQ(log.CountContaining("its field refers to"), 0);
}

} // namespace
