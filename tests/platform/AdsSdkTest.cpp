/*
 * Drives the rewarded-ad API through a simulated network and checks which notices reach the
 * handlers, in what order and at what point of a frame. The fixture builds ads whose handlers turn
 * each callback into a string, steps a World frame by frame, and compares the collected strings
 * with the expected sequence. Calls such as Show only queue notices; a later frame, or a direct
 * DeliverQueued, hands them out. Most tests therefore act, advance time, then look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdsSdk.h"
#include "platform/AdsSystem.h"
#include "platform/Trace.h"
#include "platform/World.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

// Counts the frame hooks that ran, to tell whether game frames were held.
class FrameCounter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

struct AdsSdkTest : ::testing::Test {
    // Declaration order matters: ads is a reference obtained from world, and network one obtained
    // from ads, so each must be initialised after the one before it.
    World world;
    AdsSystem& ads = world.System<AdsSystem>();
    SimulatedAdNetwork& network = ads.Network();
    std::vector<std::string> notices;
    // Starts true and is only ever cleared, so one notice outside delivery or off the main thread
    // still shows when a test checks it at the end.
    bool allInAdsPhase = true;
    std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override { MobileAds::Initialize("ca-app-pub-0000000000000000~0000000000"); }

    void Note(std::string what) {
        if (!network.IsDelivering() || std::this_thread::get_id() != mainThread) allInAdsPhase = false;
        notices.push_back(std::move(what));
    }

    // The handlers capture the fixture but not the ad's shared_ptr, so they form no ownership
    // cycle; DroppedAdStillReachesItsHandlers depends on that to see the ad released.
    std::shared_ptr<RewardedAd> MakeAd() {
        auto ad = RewardedAd::Create("ca-app-pub-0000000000000000/0000000000");
        ad->onAdLoaded = [this](RewardedAd&) { Note("loaded"); };
        ad->onAdFailedToLoad = [this](RewardedAd&, const std::string& m) { Note("failed_to_load: " + m); };
        ad->onAdOpening = [this](RewardedAd&) { Note("opening"); };
        ad->onAdFailedToShow = [this](RewardedAd&, const std::string& m) { Note("failed_to_show: " + m); };
        ad->onUserEarnedReward = [this](RewardedAd&, const Reward& r) {
            Note("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        };
        ad->onAdClosed = [this](RewardedAd&) { Note("closed"); };
        return ad;
    }

    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product slightly below a whole number does
        // not lose one: 1.1 seconds gives 66 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.Frame(kFrame);
    }

    // Runs just past the load time of about one second, then empties the shared notice list. Call
    // it before the steps whose notices a test wants to compare, since it also wipes those of
    // other ads.
    std::shared_ptr<RewardedAd> LoadedAd() {
        auto ad = MakeAd();
        ad->LoadAd();
        RunSeconds(1.1);
        notices.clear();
        return ad;
    }
};

using Notices = std::vector<std::string>;

TEST_F(AdsSdkTest, LoadOutcomeFollowsTheModeAfterAboutOneSecond) {
    const struct {
        AdNetworkMode mode;
        const char* notice;
        bool loaded;
    } cases[] = {
        {AdNetworkMode::Fill, "loaded", true},
        {AdNetworkMode::NoFill, "failed_to_load: No fill.", false},
        {AdNetworkMode::Offline, "failed_to_load: Network error.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AdNetworkModeName(c.mode)));
        notices.clear();
        ads.SetMode(c.mode);
        auto ad = MakeAd();
        ad->LoadAd();
        ad->LoadAd();  // a load under way is not started twice
        EXPECT_TRUE(notices.empty());
        // 54 frames end before the load is due; the 12 frames further down carry it to 1.1
        // seconds, so the two checks bracket the one-second mark.
        RunSeconds(0.9);
        EXPECT_TRUE(notices.empty());
        EXPECT_FALSE(ad->IsLoaded());
        RunSeconds(0.2);
        EXPECT_EQ(notices, Notices{c.notice});
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
    }
    // Three modes with two LoadAd calls each give 3 rather than 6, because the repeated call
    // starts nothing.
    EXPECT_EQ(network.LoadAttempts(), 3);
    EXPECT_TRUE(allInAdsPhase);
}

TEST_F(AdsSdkTest, NoticesWaitForTheAdsPhaseInsteadOfArrivingInTheCall) {
    auto ad = MakeAd();
    ad->Show();  // nothing loaded
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(network.QueuedNotices(), 1);
    world.Frame(kFrame);
    EXPECT_EQ(notices, Notices{std::string("failed_to_show: ") + SimulatedAdNetwork::kNotReadyMessage});
    EXPECT_TRUE(allInAdsPhase);
}

TEST_F(AdsSdkTest, LoadingBeforeInitialisationFails) {
    World fresh;  // its network was never initialised
    auto ad = RewardedAd::Create("unit");
    std::string message;
    ad->onAdFailedToLoad = [&](RewardedAd&, const std::string& m) { message = m; };
    ad->LoadAd();
    fresh.Frame(kFrame);
    EXPECT_EQ(message, SimulatedAdNetwork::kNotInitializedMessage);
}

TEST_F(AdsSdkTest, PlayedThroughVideoHoldsTheGameThenPaysAndCloses) {
    auto* counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
    auto ad = LoadedAd();
    // Taken after LoadedAd, whose frames already ran the counter and the clock.
    const int updatesBefore = counter->updates;
    const double timeBefore = world.Clock().time;

    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(ads.HoldsGame());
    // Half of a five-second video: progress is near 0.5 with about 2.5 seconds left.
    RunSeconds(2.5);
    EXPECT_EQ(notices, Notices{"opening"});
    const AdVideoView view = ads.Video();
    EXPECT_TRUE(view.showing);
    EXPECT_NEAR(view.progress, 0.5, 0.02);
    EXPECT_NEAR(view.secondsLeft, 2.5, 0.1);
    EXPECT_EQ(counter->updates, updatesBefore);
    EXPECT_EQ(world.Clock().time, timeBefore);

    // Brings the total to 5.1 seconds, so the video ends and the last few frames run the game
    // again, which lets the counter grow.
    RunSeconds(2.6);
    EXPECT_EQ(notices, (Notices{"opening", "reward 10 coins", "closed"}));
    EXPECT_FALSE(ads.HoldsGame());
    EXPECT_FALSE(ads.Video().showing);
    EXPECT_GT(counter->updates, updatesBefore);

    notices.clear();
    ad->Show();  // shown once only
    world.Frame(kFrame);
    EXPECT_EQ(notices, Notices{std::string("failed_to_show: ") + SimulatedAdNetwork::kNotReadyMessage});
    EXPECT_TRUE(allInAdsPhase);
}

TEST_F(AdsSdkTest, WatchPaysAtOnceAndCloseEarnsNothing) {
    EXPECT_FALSE(ads.WatchVideo());
    EXPECT_FALSE(ads.CloseVideo());

    auto watched = LoadedAd();
    watched->Show();
    EXPECT_TRUE(ads.WatchVideo());  // before the opening notice went out: order still holds
    // The hold ends inside WatchVideo itself, while the three notices still wait for the next
    // frame.
    EXPECT_FALSE(ads.HoldsGame());
    world.Frame(kFrame);
    EXPECT_EQ(notices, (Notices{"opening", "reward 10 coins", "closed"}));

    notices.clear();
    auto closed = LoadedAd();
    closed->Show();
    // Stops just short of the five-second end, where the reward would be earned.
    RunSeconds(4.9);
    EXPECT_TRUE(ads.CloseVideo());
    // Goes past the moment the video would have ended, to show that no late reward arrives.
    RunSeconds(1);
    EXPECT_EQ(notices, (Notices{"opening", "closed"}));
}

TEST_F(AdsSdkTest, SecondShowWhileAVideoIsOnScreenFails) {
    auto first = LoadedAd();
    auto second = LoadedAd();
    first->Show();
    second->Show();
    world.Frame(kFrame);
    EXPECT_EQ(notices, (Notices{"opening", std::string("failed_to_show: ") + SimulatedAdNetwork::kAlreadyShowingMessage}));
    EXPECT_TRUE(second->IsLoaded());  // still good for later
}

TEST_F(AdsSdkTest, DroppedAdStillReachesItsHandlers) {
    auto ad = MakeAd();
    ad->LoadAd();
    std::weak_ptr<RewardedAd> watch = ad;
    ad.reset();
    EXPECT_FALSE(watch.expired());
    RunSeconds(1.1);
    EXPECT_EQ(notices, Notices{"loaded"});
    EXPECT_TRUE(watch.expired());  // released once nothing is pending
}

TEST_F(AdsSdkTest, OneFrameCountsAtMostATenthOfASecond) {
    auto ad = MakeAd();
    ad->LoadAd();
    // The 5.0 step counts as 0.1 and the negative one as nothing, so the nine steps below reach
    // 1.0 second, when the load completes.
    network.Advance(5.0);
    network.Advance(-1.0);
    network.DeliverQueued();
    EXPECT_TRUE(notices.empty());
    for (int i = 0; i < 9; ++i) network.Advance(0.1);
    network.DeliverQueued();
    EXPECT_EQ(notices, Notices{"loaded"});
}

TEST_F(AdsSdkTest, EveryDeliveredNoticeGoesToTheTrace) {
    std::vector<nlohmann::json> lines;
    const int sink = Trace::AddSink([&](const nlohmann::json& line) {
        if (line["kind"] == "ad") lines.push_back(line);
    });
    // LoadedAd clears notices but not lines, so the trace still begins with "loaded".
    auto ad = LoadedAd();
    ad->Show();
    ads.WatchVideo();
    world.Frame(kFrame);
    Trace::RemoveSink(sink);

    std::vector<std::string> kinds;
    for (const auto& line : lines) kinds.push_back(line["notice"]);
    EXPECT_EQ(kinds, (Notices{"loaded", "opening", "earned_reward", "closed"}));
    EXPECT_EQ(lines[2]["amount"], 10);
    EXPECT_EQ(lines[2]["type"], "coins");
}

TEST(AdNetworkModeTest, ParsesTheScriptWords) {
    EXPECT_EQ(ParseAdNetworkMode("fill"), AdNetworkMode::Fill);
    EXPECT_EQ(ParseAdNetworkMode("nofill"), AdNetworkMode::NoFill);
    EXPECT_EQ(ParseAdNetworkMode("offline"), AdNetworkMode::Offline);
    // Matching is case-sensitive, and an unknown word gives nullopt rather than a default mode.
    EXPECT_EQ(ParseAdNetworkMode("Fill"), std::nullopt);
    EXPECT_EQ(ParseAdNetworkMode(""), std::nullopt);
    for (auto mode : {AdNetworkMode::Fill, AdNetworkMode::NoFill, AdNetworkMode::Offline})
        EXPECT_EQ(ParseAdNetworkMode(AdNetworkModeName(mode)), mode);
}

} // namespace
