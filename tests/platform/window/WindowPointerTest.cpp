/*
 * Tests how `UiPointer` turns presses at canvas points into clicks, jumps or nothing. The fixture
 * builds canvases, boxes and buttons in a `World`; the tests then call PointerDown, PointerMove
 * and PointerUp, or Click for a whole press, and compare click counters with what HitTest reports.
 * Stacking decides most cases: a later sibling lies over an earlier one and a canvas with a higher
 * sorting order over a lower one. The last test lays a rewarded video over everything. Points are
 * in canvas units with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/AdsSdk.h"
#include "platform/AdsSystem.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/AdsOverlay.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"

using namespace mk;

namespace {

struct WindowPointerTest : ::testing::Test {
    World world;
    UiPointer& pointer = UiPointer::Of(world);
    // Members are initialised in order of declaration, so `world` must stay above `pointer` and
    // `canvas`, which are both made from it.
    GameObject* canvas = MakeCanvas(0);

    GameObject* MakeCanvas(int order) {
        GameObject* c = world.CreateObject("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        c->AddComponent<RectTransform>()->Stretch();
        return c;
    }
    GameObject* Box(const char* name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        // Without a parent the box goes on the fixture's own canvas, above the siblings added
        // before it.
        GameObject* o = world.CreateObject(name, &(parent ? parent : canvas)->transform());
        o->AddComponent<RectTransform>()->Place({0, 0}, center, size);
        return o;
    }
    // A button that counts its clicks in `clicks`.
    Button* MakeButton(const char* name, Vector2 center, Vector2 size, int* clicks, GameObject* parent = nullptr) {
        GameObject* o = Box(name, center, size, parent);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        // The listener keeps the bare pointer, so the counter must live as long as the button can
        // be clicked; the tests use locals declared before the button.
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
};

// btnBelow covers x 300 to 700 and btnAbove 500 to 900. So x 650 is on both, while x 350 is on the
// lower one alone. Click returns whether a button took the press.
TEST_F(WindowPointerTest, TopmostInteractableButtonTakesTheClick) {
    int below = 0, above = 0;
    MakeButton("btnBelow", {500, 500}, {400, 200}, &below);
    MakeButton("btnAbove", {700, 500}, {400, 200}, &above);  // later sibling: drawn on top

    EXPECT_TRUE(pointer.Click({650, 500}));  // where both are
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(pointer.Click({350, 500}));  // only the lower one
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(pointer.Click({1500, 900}));  // nothing there
    EXPECT_EQ(pointer.HitTest({1500, 900}).object, nullptr);
}

TEST_F(WindowPointerTest, APressOnThePlayFieldJumpsAndOneOnAWidgetDoesNot) {
    int clicks = 0;
    MakeButton("btnPause", {200, 200}, {200, 200}, &clicks);
    Box("panel", {1200, 600}, {400, 400})->AddComponent<Image>()->raycastTarget = true;
    // This refers to the world's live input queue. No frame runs in this test, so whatever a press
    // queues is still there to be counted.
    auto& queued = world.InputState().queued;

    pointer.PointerDown({200, 200});
    pointer.PointerUp({200, 200});
    // The panel has no button, yet as a raycast target it keeps the press from becoming a jump.
    pointer.Click({1200, 600});
    EXPECT_TRUE(queued.empty()) << "a button and a panel keep their presses";
    EXPECT_EQ(clicks, 1);

    pointer.PointerDown({900, 900});
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], "Jump");
    pointer.PointerUp({900, 900});
    EXPECT_EQ(queued.size(), 1u) << "one jump per press, none on release";
}

// Three stacks are tried: a button under a panel, a button under a disabled one, and a button
// between an image that is no raycast target and a text. The first two block the press; in the
// third neither neighbour does, although the text lies on top.
TEST_F(WindowPointerTest, CoveredOrDisabledButtonsGetNothing) {
    int covered = 0, disabledClicks = 0, blocked = 0, open = 0;
    Button* under = MakeButton("btnUnder", {400, 400}, {300, 150}, &covered);
    Box("modalPanel", {400, 400}, {600, 400})->AddComponent<Image>()->raycastTarget = true;
    MakeButton("btnBeneath", {1200, 400}, {600, 300}, &blocked);
    Button* off = MakeButton("btnOff", {1200, 400}, {300, 150}, &disabledClicks);
    off->interactable = false;
    Box("decoration", {1600, 800}, {300, 300})->AddComponent<Image>();  // not a raycast target
    MakeButton("btnOpen", {1600, 800}, {100, 100}, &open);
    Box("label", {1600, 800}, {300, 300})->AddComponent<Text>()->text = "labels do not catch the pointer";

    EXPECT_FALSE(pointer.Click({400, 400}));
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(pointer.HitTest({400, 400}).object->name, "modalPanel");
    // ClickWidget answers with the reason it could not click, or with an empty string after a
    // click. A test can thus tell a covered button from a disabled or a hidden one.
    EXPECT_EQ(pointer.ClickWidget(under->gameObject()), "covered by modalPanel");

    EXPECT_FALSE(pointer.Click({1200, 400}));  // the disabled button swallows the press
    EXPECT_EQ(disabledClicks + blocked, 0);
    EXPECT_EQ(pointer.ClickWidget(off->gameObject()), "not interactable");
    // btnBeneath reaches from x 900 to 1500 and btnOff from 1050 to 1350, so x 1450 is on the
    // first alone.
    EXPECT_TRUE(pointer.Click({1450, 400}));  // the part of btnBeneath left uncovered
    EXPECT_EQ(blocked, 1);

    EXPECT_EQ(pointer.ClickWidget(pointer.HitTest({1600, 800}).button->gameObject()), "");
    EXPECT_EQ(open, 1);
}

// A finger landing just beside a small button reaches it; what is really there comes first.
TEST_F(WindowPointerTest, AFingerBesideASmallButtonReachesItUnlessSomethingThereTakesIt) {
    int small = 0, neighbour = 0, off = 0;
    MakeButton("btnSmall", {500, 500}, {80, 80}, &small);           // 80: short of a finger
    MakeButton("btnNeighbour", {500, 620}, {80, 80}, &neighbour);    // one pitch above it
    MakeButton("btnOff", {1000, 500}, {80, 80}, &off)->interactable = false;
    struct Case { Vector2 at; int* clicked; };
    // The small buttons reach 40 from their centre, and the finger area goes further: 55 away
    // still hits, 70 doesn't. At y 555 the distances to the two centres are 55 and 65, so btnSmall
    // wins; at y 565 they are 65 and 55, so btnNeighbour does. The point at x 1050 is 10 beside
    // btnOff, which is disabled and gets no click.
    for (const Case& c : {Case{{500, 500}, &small}, Case{{500 + 55, 500 - 55}, &small},  // corner of its finger square
                          Case{{500, 555}, &small},       // nearer the small one than its neighbour
                          Case{{500, 565}, &neighbour},   // nearer the neighbour
                          Case{{500 + 70, 500}, nullptr}, // beyond half a finger: the play field
                          Case{{1050, 500}, nullptr}}) {  // beside a button that takes nothing
        // The counters start afresh for each case, so a click on the wrong button shows up in the
        // case that caused it.
        small = neighbour = off = 0;
        EXPECT_EQ(pointer.Click(c.at), c.clicked != nullptr) << c.at.x << "," << c.at.y;
        EXPECT_EQ(small, c.clicked == &small ? 1 : 0) << c.at.x << "," << c.at.y;
        EXPECT_EQ(neighbour, c.clicked == &neighbour ? 1 : 0) << c.at.x << "," << c.at.y;
        EXPECT_EQ(off, 0) << c.at.x << "," << c.at.y;
    }
    // A veil drawn over the buttons keeps them from the finger, beside them as on them.
    Box("veil", {960, 540}, {1920, 1080})->AddComponent<Image>()->raycastTarget = true;
    small = 0;
    // This point is 10 below the edge of btnSmall and would have reached it without the veil.
    EXPECT_FALSE(pointer.Click({500, 450}));
    EXPECT_EQ(small, 0);
    // The veil carries no button, so it has no finger area of its own.
    EXPECT_EQ(pointer.TouchSide(*pointer.HitTest({10, 10}).object), 0);
}

// The press decides which button can be clicked and the release decides whether it is. Moving off
// only suspends the press: coming back before the release shows the button pressed again and the
// click counts. A cancel ends it, so the later release finds nothing to click.
TEST_F(WindowPointerTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    Button* first = MakeButton("btnA", {300, 300}, {200, 200}, &a);
    MakeButton("btnB", {900, 300}, {200, 200}, &b);

    pointer.PointerDown({300, 300});
    EXPECT_TRUE(first->pressed);
    pointer.PointerMove({900, 300});
    EXPECT_FALSE(first->pressed) << "shows released while the pointer is off it";
    pointer.PointerUp({900, 300});
    // btnB gets nothing either, although the release was on it, because the press didn't start
    // there.
    EXPECT_EQ(a + b, 0);

    pointer.PointerDown({300, 300});
    pointer.PointerMove({900, 300});
    pointer.PointerMove({310, 290});
    EXPECT_TRUE(first->pressed);
    pointer.PointerUp({310, 290});
    EXPECT_FALSE(first->pressed);
    EXPECT_EQ(a, 1);

    pointer.PointerDown({300, 300});
    pointer.PointerCancel();  // the window lost focus
    pointer.PointerUp({300, 300});
    EXPECT_EQ(a, 1);
}

TEST_F(WindowPointerTest, PressOnAChildReachesItsButtonAndHiddenWidgetsCatchNothing) {
    int clicks = 0;
    Button* button = MakeButton("btnPlay", {960, 540}, {400, 200}, &clicks);
    GameObject* icon = Box("icon", {0, 0}, {100, 100}, &button->gameObject());
    // Placed again relative to the parent's middle, since Box anchors at the corner; the icon must
    // lie under the tested point.
    icon->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    icon->AddComponent<Image>()->raycastTarget = true;

    const UiPointer::Hit hit = pointer.HitTest({960, 540});
    // A hit names both the topmost object and the button that takes its press, here the icon's
    // parent.
    EXPECT_EQ(hit.object, icon);
    EXPECT_EQ(hit.button, button);
    EXPECT_EQ(pointer.ClickWidget(button->gameObject()), "");
    EXPECT_EQ(clicks, 1);

    button->gameObject().SetActive(false);
    EXPECT_FALSE(pointer.Click({960, 540}));
    EXPECT_EQ(pointer.ClickWidget(button->gameObject()), "not shown");
    button->gameObject().SetActive(true);
    // Disabling the canvas component hides what is on it, though the button's own object is active
    // again.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(pointer.Click({960, 540})) << "a disabled canvas shows nothing";
    EXPECT_EQ(clicks, 1);
    // The icon passes presses to its parent but is no button itself. That answer comes even while
    // its canvas is disabled.
    EXPECT_EQ(pointer.ClickWidget(*icon), "not clickable");
}

// The canvas with order 5 is created before the one with order -1, so going by creation order
// would give the click to btnLow.
TEST_F(WindowPointerTest, HigherCanvasSortingOrderIsOnTopWhateverTheCreationOrder) {
    int low = 0, high = 0;
    GameObject* top = MakeCanvas(5);
    GameObject* bottom = MakeCanvas(-1);
    MakeButton("btnHigh", {960, 540}, {300, 300}, &high, top);
    MakeButton("btnLow", {960, 540}, {300, 300}, &low, bottom);
    pointer.Click({960, 540});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    // The static forms take no world, yet must reach the same widgets as `pointer`: the second
    // click also lands on btnHigh.
    EXPECT_EQ(UiPointer::TopmostAt({960, 540}).object->name, "btnHigh");
    EXPECT_TRUE(UiPointer::ClickAt({960, 540}));
    EXPECT_EQ(high, 2);
}

TEST_F(WindowPointerTest, HandlerThatDestroysItsButtonIsSafe) {
    int clicks = 0;
    Button* b = MakeButton("btnClose", {960, 540}, {300, 300}, &clicks);
    // Listeners run in the order they were added: the first counts the click, then this one
    // destroys the button while its click is still being handled.
    b->AddListener([this, b] { world.Destroy(&b->gameObject()); });
    pointer.PointerDown({960, 540});
    pointer.PointerUp({960, 540});
    EXPECT_EQ(clicks, 1);
    // After this frame the object is gone. The move and release that follow must not reach the old
    // button through anything the pointer remembered.
    world.Frame(mk::Time::kFrameSeconds);
    pointer.PointerMove({960, 540});
    pointer.PointerUp({960, 540});
    EXPECT_EQ(pointer.HitTest({960, 540}).object, nullptr);
}

TEST_F(WindowPointerTest, ShowingVideoTakesEveryPressAndItsCloseButtonEndsIt) {
    AdsSystem& ads = world.System<AdsSystem>();
    MobileAds::Initialize("ca-app-pub-0000000000000000~0000000000");
    int clicks = 0;
    // The button fills the whole canvas, so a press that got past the video would be counted
    // wherever it landed.
    Button* b = MakeButton("btnGame", {960, 540}, {1920, 1080}, &clicks);
    auto ad = RewardedAd::Create("ca-app-pub-0000000000000000/0000000000");
    bool closed = false, rewarded = false;
    ad->onAdClosed = [&](RewardedAd&) { closed = true; };
    ad->onUserEarnedReward = [&](RewardedAd&, const Reward&) { rewarded = true; };
    ad->LoadAd();
    // Loading takes frames to finish. The assertion after the loop stops the test if 90 were too
    // few, as nothing below means much without a loaded ad.
    for (int i = 0; i < 90; ++i) world.Frame(mk::Time::kFrameSeconds);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_TRUE(ads.Video().showing);

    EXPECT_FALSE(pointer.Click({960, 540}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(pointer.HitTest({960, 540}).adsOverlay);
    EXPECT_EQ(pointer.ClickWidget(b->gameObject()), "covered by the rewarded video");

    // The overlay itself supplies the rectangle, so the test follows the close button if its place
    // changes.
    const Vector2 close = AdsOverlayCloseRect().Center();
    pointer.PointerDown(close);
    pointer.PointerUp({960, 540});  // released elsewhere: still showing
    EXPECT_TRUE(ads.Video().showing);
    // The overlay's close button follows the press-and-release rule of ordinary buttons, and a
    // completed click on it returns true.
    EXPECT_TRUE(pointer.Click(close));
    EXPECT_FALSE(ads.Video().showing);
    // The callback is checked after a frame has run, while `showing` drops during the click
    // itself. Closing this early earns no reward.
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(pointer.Click({960, 540}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
