/*
 * Runs FocusPause inside a World frame by frame, with a plain flag as its held state and counters
 * behind its callbacks, to check that the pause opens on the return and not on the loss of focus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/FocusPause.h"
#include "platform/World.h"

using namespace mk;

TEST(FocusPause, ComingBackToTheWindowOpensThePauseOnce) {
    World world;
    bool held = false;
    int pauses = 0;
    std::vector<bool> heldNotices;
    world.AddSystem(std::make_unique<FocusPause>([&] { return held; }, [&] { ++pauses; },
                                                 [&](bool h) { heldNotices.push_back(h); }));
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(pauses, 0);
    held = true;  // focus lost
    for (int i = 0; i < 5; ++i) world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(pauses, 0);
    held = false;  // back
    world.Frame(mk::Time::kFrameSeconds);
    // A further frame with the flag still down must not open a second pause.
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(heldNotices, (std::vector<bool>{true, false})) << "one notice per change, for the sound";
}
