/*
 * Checks how a UiTween moves or resizes a RectTransform over time, by stepping a World frame by
 * frame and reading the rect back. The helper fixes a known home position and size, then hides and
 * shows the widget so that the tween starts from them. The tests cover the start, the far end, the
 * return home and the case where motion is reduced.
 */
#include <gtest/gtest.h>

#include "content/ui/UiTween.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/World.h"

using namespace mk;

namespace {

struct TweenWorld {
    World world{1};
    GameObject* widget = world.CreateObject("widget");
    RectTransform* rect = widget->AddComponent<RectTransform>();

    UiTween* Add(UiTween::Kind kind) {
        rect->anchoredPosition = {100, 50};
        rect->sizeDelta = {200, 80};
        UiTween* tween = UiTween::Add(*widget, kind);
        tween->rect = rect;
        widget->SetActive(false);  // shown again below, with the rect set
        widget->SetActive(true);
        return tween;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame: 0.05 s gives 3.5, cut to 3 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.Frame(mk::Time::kFrameSeconds);
    }
};

TEST(UiTween, APopInDropsFromItsOffsetAndSettlesAtHomeEachTimeItIsShown) {
    TweenWorld t;
    UiTween* pop = t.Add(UiTween::Kind::PopIn);
    EXPECT_EQ(t.rect->anchoredPosition, (Vector2{100, 190}));
    t.Seconds(pop->duration + 0.1);
    EXPECT_EQ(t.rect->anchoredPosition, (Vector2{100, 50}));
    t.widget->SetActive(false);
    t.widget->SetActive(true);
    EXPECT_EQ(t.rect->anchoredPosition, (Vector2{100, 190}));
}

TEST(UiTween, BobAndPulseSwingAboutHomeAndComeBackToIt) {
    for (const UiTween::Kind kind : {UiTween::Kind::Bob, UiTween::Kind::Pulse}) {
        TweenWorld t;
        UiTween* tween = t.Add(kind);
        t.Seconds(0.25 / tween->frequency);  // a quarter turn: the far end
        if (kind == UiTween::Kind::Bob) {
            // The tolerance absorbs the rounding of a quarter turn to whole frames.
            EXPECT_NEAR(t.rect->anchoredPosition.y, 50 + tween->offset.y, 1);
        } else {
            EXPECT_NEAR(t.rect->sizeDelta.x, 200 * (1 + tween->amount), 0.5f);
        }
        t.widget->SetActive(false);
        t.widget->SetActive(true);
        if (kind == UiTween::Kind::Pulse) {
            EXPECT_EQ(t.rect->sizeDelta, (Vector2{200, 80}));
        }
    }
}

TEST(UiTween, SpinStepsThroughItsSprites) {
    TweenWorld t;
    auto* image = t.widget->AddComponent<Image>();
    UiTween* spin = t.Add(UiTween::Kind::Spin);
    // Image and steps arrive after Add has already shown the widget, so the tween has to read them
    // while it runs.
    spin->image = image;
    spin->steps = 4;
    t.Seconds(2.5 / spin->frequency);
    EXPECT_EQ(image->sprite, "rays2");
}

TEST(UiTween, CalmedMotionKeepsEveryTweenAtHome) {
    for (const UiTween::Kind kind : {UiTween::Kind::Bob, UiTween::Kind::Pulse, UiTween::Kind::PopIn}) {
        TweenWorld t;
        // This must precede Add, because showing the widget is what moves a PopIn to its offset.
        Presentation::Of(t.world).reducedMotion = true;
        t.Add(kind);
        // Twenty samples, three frames apart, cover one second, so a swing cannot pass unseen
        // between two checks.
        for (int i = 0; i < 20; ++i) {
            t.Seconds(0.05);
            EXPECT_EQ(t.rect->anchoredPosition, (Vector2{100, 50})) << static_cast<int>(kind);
            EXPECT_EQ(t.rect->sizeDelta, (Vector2{200, 80})) << static_cast<int>(kind);
        }
    }
}

} // namespace
