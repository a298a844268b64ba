#include <gtest/gtest.h>

#include "support/ContentUiFixture.h"
#include "core/PrefKeys.h"
#include "platform/Input.h"
#include "platform/ui/Text.h"
#include "platform/window/PadInput.h"

using namespace mk;
using namespace mk::test;

namespace {

// The jump button names the pad's button once a pad was used, and goes back to its arrow when
// the pointer is used again.
TEST(UiPadGlyph, TheJumpButtonShowsThePadsButtonAfterPadUse) {
    UiGame g("pad-glyph");
    PadInput pad(g.W());
    pad.ButtonDown(PadButton::A);  // PLAY
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
    g.Seconds(0.5);
    ASSERT_EQ(g.Click("btnStartGame"), "");
    g.Frames(2);
    EXPECT_EQ(g.Find("padButton", true), nullptr) << "the pointer was used last";

    pad.ButtonDown(PadButton::A, "\xE2\x9C\x95");  // a PlayStation pad's cross
    g.Frames(2);
    GameObject* badge = g.Find("padButton", true);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetComponentInChildren<Text>()->text, "\xE2\x9C\x95");

    ASSERT_EQ(g.Click("btnOpenPanelMenu"), "");
    g.Frames(2);
    EXPECT_EQ(g.Find("padButton", true), nullptr);
}

} // namespace
