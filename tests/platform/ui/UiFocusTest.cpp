/*
 * Drives the menu focus the way a player would, with keys, pad buttons, taps and a single switch,
 * and checks which widget ends up focused or pressed. The fixture builds widgets in a bare World;
 * input goes in through WindowInput, PadInput or UiPointer, and the results are read from UiFocus,
 * from the list of clicked names and from Input's Jump button. Button listeners do nothing but
 * record their name, so a test hides dialogs and prompts itself where the game would. Whatever
 * depends on time needs world.Frame calls, since no clock runs between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Stage.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/Presentation.h"
#include "platform/ui/PressSettle.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"
#include "platform/window/PadInput.h"
#include "platform/window/WindowInput.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

// A panel of buttons laid out as a menu: a column (PLAY, SHOP, VIDEO) on the right, a gear top
// right, the name field bottom left; a dialog with a veil, built hidden.
struct FocusFixture : ::testing::Test {
    // Declared first because focus and keys are initialised from it, and destroyed last for the
    // same reason.
    World world;
    UiFocus& focus = UiFocus::Of(world);
    WindowInput keys{world};
    GameObject* canvas = nullptr;
    // Names of pressed buttons, oldest first; a test that counts presses has to allow for earlier
    // ones or clear the list.
    std::vector<std::string> clicked;

    void SetUp() override {
        canvas = test::ScreenCanvas(world);
    }
    // Centres are measured from the canvas corner with y going up, so a larger y is higher on the
    // screen. The listener keeps its own copy of the name, as the argument is gone by the time of
    // a click. The button is returned so that the caller can set its focus flags.
    Button* Add(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, &(parent ? parent : canvas)->transform());
        o->AddComponent<RectTransform>()->Place({0, 0}, center, size);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->AddListener([this, name] { clicked.push_back(name); });
        return b;
    }
    // Gives an empty string when nothing has the focus, so a failed comparison prints instead of
    // crashing.
    std::string FocusedName() {
        GameObject* o = focus.Focused();
        return o ? o->name : "";
    }
    // A key press shows up as Jump in the frame that follows it, so this runs one frame before
    // asking. Every call therefore moves the world's time on.
    bool JumpNextFrame() {
        world.Frame(kFrame);
        return Input::GetButtonDown("Jump");
    }
    // The gear is created fourth although it sits highest, so Tab order cannot pass by following
    // creation order.
    void Menu() {
        Add("btnStartLevel", {1400, 700}, {560, 190})->focus.mainAction = true;
        Add("btnOpenShop", {1400, 500}, {560, 140});
        Add("btnAds", {1400, 330}, {560, 140});
        Add("btnOpenSettings", {1700, 1000}, {116, 116});
        GameObject* field = world.CreateObject("text_Name", &canvas->transform());
        field->AddComponent<RectTransform>()->Place({0, 0}, {540, 120}, {560, 100});
        field->AddComponent<InputField>();
    }
    // Call it after Menu(), so that the dialog comes later on the canvas than the widgets its veil
    // has to cover. The veil is made before the three buttons, which must stay reachable. It is
    // returned hidden; the test decides when it appears.
    GameObject* Dialog() {
        GameObject* root = world.CreateObject("dialog", &canvas->transform());
        root->AddComponent<RectTransform>()->Stretch();
        GameObject* veil = world.CreateObject("veil", &root->transform());
        veil->AddComponent<RectTransform>()->Stretch();
        veil->AddComponent<Image>()->raycastTarget = true;
        Add("btnClose", {1300, 800}, {110, 110}, root)->focus.backAction = true;
        Add("btnOk", {960, 400}, {360, 120}, root)->focus.mainAction = true;
        Add("btnOther", {600, 400}, {360, 120}, root);
        root->SetActive(false);
        return root;
    }
};

TEST_F(FocusFixture, StartsOnTheMainActionAndTheFirstKeyOnlyShowsTheRing) {
    Menu();
    EXPECT_EQ(FocusedName(), "btnStartLevel");
    EXPECT_EQ(focus.RingTarget(), nullptr) << "no ring before a key is used";
    keys.KeyDown(WindowKey::Down, false, false);
    EXPECT_EQ(FocusedName(), "btnStartLevel");
    ASSERT_NE(focus.RingTarget(), nullptr);
    // The corner point lies on no widget (the name field starts at x 540 - 280 = 260), so a click
    // that hits nothing is enough to hide the ring.
    UiPointer::Of(world).Click({10, 10});
    EXPECT_EQ(focus.RingTarget(), nullptr) << "the pointer hides the ring";
    EXPECT_EQ(Input::LastDevice(), InputDevice::Pointer);
}

TEST_F(FocusFixture, ArrowsGoToTheNearestWidgetThatWayAndTabInReadingOrder) {
    Menu();
    // Without this the first move in the table would be spent on showing the ring, and every later
    // expectation would be one step off.
    keys.KeyDown(WindowKey::Down, false, false);  // shows the ring
    const std::pair<WindowKey, const char*> moves[] = {
        {WindowKey::Down, "btnOpenShop"}, {WindowKey::Down, "btnAds"},
        {WindowKey::Down, "text_Name"},   {WindowKey::Down, "text_Name"},  // nothing further down: it stays
        {WindowKey::Right, "btnAds"},     {WindowKey::Up, "btnOpenShop"},
        {WindowKey::Up, "btnStartLevel"}, {WindowKey::Up, "btnOpenSettings"},
        {WindowKey::Left, "btnStartLevel"},
    };
    // The name field is 860 to the left of btnAds but 210 lower, and nothing else lies lower, so
    // Down still reaches it. Going back takes Right, because from the field btnAds is the nearest
    // widget on that side.
    for (auto [key, expected] : moves) {
        keys.KeyDown(key, true, false);  // held keys repeat
        EXPECT_EQ(FocusedName(), expected) << static_cast<int>(key);
    }
    // Reading order: settings, play, shop, video, name field, and round again.
    const char* order[] = {"btnOpenShop", "btnAds", "text_Name", "btnOpenSettings", "btnStartLevel"};
    // The arrows ended on btnStartLevel at height 700. Tab goes on through 500, 330 and 120, then
    // wraps round to the gear at 1000.
    for (const char* expected : order) {
        keys.KeyDown(WindowKey::Tab, false, false);
        EXPECT_EQ(FocusedName(), expected);
    }
    keys.KeyDown(WindowKey::Tab, false, false, true);
    EXPECT_EQ(FocusedName(), "btnOpenSettings") << "Shift+Tab goes back";
}

TEST_F(FocusFixture, EnterAndSpacePressTheFocusedWidgetAndAFieldTakesTheTyping) {
    Menu();
    // Enter presses the main action although no ring is showing yet. It also counts as the first
    // key, so the Down after it moves straight to btnOpenShop.
    keys.KeyDown(WindowKey::Return, false, false);
    keys.KeyDown(WindowKey::Down, false, false);
    keys.KeyDown(WindowKey::Space, false, false);
    keys.KeyDown(WindowKey::Space, true, false);  // a held Space is one press
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnStartLevel", "btnOpenShop"}));
    EXPECT_FALSE(JumpNextFrame()) << "no race: Space is no jump";

    keys.KeyDown(WindowKey::Tab, false, false, true);
    ASSERT_EQ(FocusedName(), "btnStartLevel");
    // The field is the one widget whose centre lies left of the column at x 1400.
    keys.KeyDown(WindowKey::Left, false, false);
    ASSERT_EQ(FocusedName(), "text_Name");
    // Two kinds of focus meet here: UiFocus holds the widget the ring is on, UiPointer the field
    // that receives typing. The first Enter sets the second kind, and the next one ends it while
    // the ring's widget stays the same.
    keys.KeyDown(WindowKey::Return, false, false);
    ASSERT_NE(UiPointer::Of(world).Focused(), nullptr) << "Enter starts typing into the field";
    keys.KeyDown(WindowKey::Down, false, false);
    EXPECT_EQ(FocusedName(), "text_Name") << "arrows do not leave a field being typed in";
    keys.KeyDown(WindowKey::Return, false, false);
    EXPECT_EQ(UiPointer::Of(world).Focused(), nullptr);
}

TEST_F(FocusFixture, ADialogKeepsTheFocusAndEscapePressesItsBackAction) {
    Menu();
    GameObject* dialog = Dialog();
    keys.KeyDown(WindowKey::Down, false, false);
    EXPECT_EQ(keys.KeyDown(WindowKey::Escape, false, false), WindowAction::Escape)
        << "no back action on the menu: the window's owner decides";

    dialog->SetActive(true);
    EXPECT_EQ(FocusedName(), "btnOk") << "the dialog's main action takes over";
    std::vector<std::string> names;
    for (GameObject* o : focus.Candidates()) names.push_back(o->name);
    // Compared in order: btnOther stands left of btnOk at the same height, x 600 against 960, yet
    // comes after it.
    EXPECT_EQ(names, (std::vector<std::string>{"btnClose", "btnOk", "btnOther"})) << "the veil covers the menu";
    // Four steps over three widgets go round at least once. Searching from position 0 matches a
    // name that begins with btn, which rules out both an empty focus and the menu's text_Name.
    for (int i = 0; i < 4; ++i) keys.KeyDown(WindowKey::Tab, false, false);
    EXPECT_NE(FocusedName().rfind("btn", 0), std::string::npos);
    // None tells the window's owner that the key has been used up, where the menu without a back
    // action handed Escape on.
    EXPECT_EQ(keys.KeyDown(WindowKey::Escape, false, false), WindowAction::None);
    EXPECT_EQ(clicked.back(), "btnClose");

    dialog->SetActive(false);
    EXPECT_EQ(FocusedName(), "btnStartLevel") << "back on the menu's main action";
}

// Whether a race is on follows from the widgets showing: a jump control is up and no main action
// is. The pause button's back action does not end it.
TEST_F(FocusFixture, InARaceTheJumpKeysJumpAndEnterJumpsUnlessAWidgetWasPicked) {
    Button* jump = Add("btnJump", {1700, 200}, {320, 320});
    jump->focus.jumpControl = true;
    Add("btnOpenPanelMenu", {1830, 990}, {124, 124})->focus.backAction = true;
    Button* start = Add("btnStartGame", {960, 500}, {460, 136});
    start->focus.mainAction = true;

    EXPECT_FALSE(focus.RaceOn()) << "the start prompt's main action is up";
    keys.KeyDown(WindowKey::Space, false, false);
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnStartGame"}));
    EXPECT_FALSE(JumpNextFrame());
    start->gameObject().SetActive(false);

    ASSERT_TRUE(focus.RaceOn());
    // Return belongs in this list as long as no widget has been picked; after the Tab below, the
    // same key presses a button instead.
    for (WindowKey key : {WindowKey::Space, WindowKey::W, WindowKey::Up, WindowKey::Return}) {
        keys.KeyDown(key, false, false);
        EXPECT_TRUE(JumpNextFrame()) << static_cast<int>(key);
    }
    EXPECT_EQ(clicked.size(), 1u) << "the jump control itself is never focused";
    keys.KeyDown(WindowKey::Tab, false, false);
    keys.KeyDown(WindowKey::Return, false, false);
    EXPECT_EQ(clicked.back(), "btnOpenPanelMenu") << "a widget picked with Tab takes Enter";
    keys.KeyDown(WindowKey::Escape, false, false);
    // The three are btnStartGame, then btnOpenPanelMenu twice, once by Enter and once by Escape.
    EXPECT_EQ(clicked.size(), 3u) << "Escape presses the pause button, the race's back action";
}

// The end of a race: the jump control goes and a panel comes up by itself. A press that lands as
// it appears (Space, Enter, a pad's A, a tap) is a jump meant for the race, not a press on NEXT.
TEST_F(FocusFixture, APanelThatComesUpByItselfTakesOnlyPressesBegunOnceItHasSettled) {
    Button* jump = Add("btnJump", {1700, 200}, {320, 320});
    jump->focus.jumpControl = true;
    GameObject* panel = world.CreateObject("winMenu", &canvas->transform());
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<PressSettle>();
    Add("btnNextLevel", {960, 300}, {460, 136}, panel)->focus.mainAction = true;
    panel->SetActive(false);
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);

    PadInput pad{world};
    // The same press is repeated through four input paths, since a path that skipped the settling
    // check would let a late jump press NEXT. The tap aims at the centre of btnNextLevel.
    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"Space", [&] { keys.KeyDown(WindowKey::Space, false, false); }},
        {"Enter", [&] { keys.KeyDown(WindowKey::Return, false, false); }},
        {"pad A", [&] { pad.ButtonDown(PadButton::A); }},
        {"tap", [&] { UiPointer::Of(world).Click({960, 300}); }},
    };
    for (const auto& [what, press] : presses) {
        clicked.clear();
        panel->SetActive(false);
        jump->gameObject().SetActive(true);
        // Gives the race one frame with its jump control up, so that the panel appears straight
        // after live play on each round.
        world.Frame(kFrame);
        jump->gameObject().SetActive(false);
        panel->SetActive(true);
        press();  // the very frame the panel shows
        // Along with the press before the loop this makes 13 fresh presses, none marked as a
        // repeat, and all must be dropped.
        for (int i = 0; i < 12; ++i) {
            world.Frame(kFrame);
            press();  // and while it is still coming up
        }
        EXPECT_TRUE(clicked.empty()) << what << " pressed a panel that had just come up";
        // The press that counts comes 12 + 15 = 27 frames after the panel appeared. Settling has
        // to end somewhere between frame 12 and frame 27; the test pins it no closer.
        for (int i = 0; i < 15; ++i) world.Frame(kFrame);
        press();
        EXPECT_EQ(clicked, (std::vector<std::string>{"btnNextLevel"})) << what << " once the panel has settled";
    }

    // A finger already down when the panel comes up lifts off over NEXT: no click either.
    clicked.clear();
    panel->SetActive(false);
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    UiPointer::Of(world).PointerDown({960, 300});
    panel->SetActive(true);
    // Longer than the 27 frames that were enough above, so the panel has settled by the time the
    // finger lifts. What rules the click out is that the press began before the panel was there.
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    UiPointer::Of(world).PointerUp({960, 300});
    EXPECT_TRUE(clicked.empty());
}

// One switch: any key or pad button stands for the jump keys, and scanning steps the ring on
// by itself, so that one switch drives the menus as well as the race.
TEST_F(FocusFixture, OneSwitchBindsAnyKeyOrButtonAndScanningStepsTheRingForIt) {
    Presentation& feel = Presentation::Of(world);
    PadInput pad{world};
    feel.listeningForSwitch = true;
    // The return value says whether the key was taken. Listening ends with the first key heard,
    // and hearing it binds nothing: jumpSwitch is set separately, which is why J is refused next.
    EXPECT_TRUE(keys.NamedKeyDown("Left Shift", false)) << "heard while the settings wait for it";
    EXPECT_EQ(feel.heardSwitch, "Left Shift");
    EXPECT_FALSE(feel.listeningForSwitch);
    EXPECT_FALSE(keys.NamedKeyDown("J", false)) << "an unbound key is left to the rest";

    feel.jumpSwitch = "pad x";
    Button* jump = Add("btnJump", {1700, 200}, {320, 320});
    jump->focus.jumpControl = true;
    ASSERT_TRUE(focus.RaceOn());
    EXPECT_TRUE(pad.NamedButtonDown("pad x"));
    EXPECT_TRUE(JumpNextFrame()) << "the switch jumps in a race";
    // With the jump control gone the race is over, and from here the same switch presses widgets
    // instead of jumping.
    jump->gameObject().SetActive(false);

    feel.jumpSwitch = "J";
    feel.scanSeconds = 1;
    Menu();
    // No key moves the ring from here on: scanning has to show it and step it by itself.
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_EQ(FocusedName(), "btnStartLevel") << "the scan starts on the main action";
    ASSERT_NE(focus.RingTarget(), nullptr);
    // The 30 + 61 = 91 frames since the menu appeared must hold exactly one step; a second would
    // have put the ring on btnAds.
    for (int i = 0; i < 61; ++i) world.Frame(kFrame);
    EXPECT_EQ(FocusedName(), "btnOpenShop") << "a second later, the next in reading order";
    EXPECT_TRUE(keys.NamedKeyDown("J", false));
    // A single entry also shows that the jump made earlier with the pad did not go through
    // btnJump's listener.
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnOpenShop"})) << "the switch presses what the ring is on";
    EXPECT_FALSE(keys.NamedKeyDown("J", true)) << "a held switch is one press";

    auto* field = world.FindObjectOfType<InputField>();
    ASSERT_NE(field, nullptr);
    // Typing goes before the switch: J is still bound here, but a name must be able to contain it.
    UiPointer::Of(world).Focus(field);
    EXPECT_FALSE(keys.NamedKeyDown("J", false)) << "a field being typed in keeps its letters";
}

} // namespace
