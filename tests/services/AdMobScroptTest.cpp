/*
 * Drives the rewarded-ad service against a simulated ad network and checks what it pays, logs,
 * counts and requests. The fixture installs the kept services, a reward listener and the log and
 * trace sinks before a test creates the service. Time moves only when a test runs world frames,
 * and the network's events arrive within those frames, so a test acts, runs frames and then reads
 * the results. These come from the listener's counters, the recorded lines and the network's own
 * totals.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "core/PrefKeys.h"
#include "platform/AdsSystem.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Trace.h"
#include "platform/World.h"
#include "services/AdMobScropt.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;
const std::string kFailedToLoad = "HandleRewardedAdFailedToLoad event received with message: ";

// Hears the reward events and checks where they came from.
class RewardListener : public Component {
public:
    int video = 0;
    int skin = 0;
    // Latches: one event outside the ads phase or on another thread turns it false for the rest of
    // the test.
    bool allInAdsPhase = true;
    std::thread::id mainThread = std::this_thread::get_id();

    void OnEnable() override {
        EventAggregator::StartListening("RewardVideo", Listener::Of(this, &RewardListener::OnVideo));
        EventAggregator::StartListening("RewardVideoSkin", Listener::Of(this, &RewardListener::OnSkin));
    }
    // Unsubscribing takes a new Listener with the same object and method; the one made in OnEnable
    // is not stored.
    void OnDisable() override {
        EventAggregator::StopListening("RewardVideo", Listener::Of(this, &RewardListener::OnVideo));
        EventAggregator::StopListening("RewardVideoSkin", Listener::Of(this, &RewardListener::OnSkin));
    }
    void OnVideo() {
        ++video;
        Check();
    }
    void OnSkin() {
        ++skin;
        Check();
    }

private:
    void Check() {
        if (!World::Get().System<AdsSystem>().Network().IsDelivering() || std::this_thread::get_id() != mainThread)
            allInAdsPhase = false;
    }
};

// The clock and phase are recorded as the line is written, because both have moved on by the time
// a test reads it.
struct ServiceLine {
    std::string text;
    double unscaledTime;
    bool inAdsPhase;
};

struct AdMobScroptTest : ::testing::Test {
    World world;
    // Refers into world, so world must stay declared above it.
    SimulatedAdNetwork& network = world.System<AdsSystem>().Network();
    RewardListener* rewards = nullptr;
    std::vector<ServiceLine> lines;          // the service's info lines
    std::vector<std::string> analytics;      // analytics event names
    int logSink = 0;
    int traceSink = 0;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        AddKeptServices(world);
        rewards = world.CreateObject("rewards")->AddComponent<RewardListener>();
        // Only info lines that begin with Handle are kept, so other log output cannot disturb the
        // exact comparisons.
        logSink = Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Info && text.starts_with("Handle"))
                lines.push_back({std::string(text), world.Clock().unscaledTime, network.IsDelivering()});
        });
        traceSink = Trace::AddSink([this](const nlohmann::json& line) {
            if (line["kind"] == "analytics") analytics.push_back(line["name"]);
        });
    }
    // Both sinks capture this fixture, so they have to go before it is destroyed.
    void TearDown() override {
        Log::RemoveSink(logSink);
        Trace::RemoveSink(traceSink);
        Log::SetEchoToStderr(true);
    }

    // The service has its ids once this returns, but it starts the network and asks for an ad only
    // in the first frame after that.
    AdMobScropt* CreateService() { return world.CreateObject("ads")->AddComponent<AdMobScropt>(); }

    // Counts 60 frames to a second. The added 0.5 rounds, so 1.2 gives 72 frames even if the
    // product lands just below.
    void RunSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.Frame(kFrame);
    }

    // A started service with a loaded ad, log cleared.
    AdMobScropt* ReadyService() {
        AdMobScropt* ads = CreateService();
        // A load takes one second; the rest leaves room for the frame that starts it.
        RunSeconds(1.2);
        EXPECT_TRUE(ads->RewardedVideoEnter());
        lines.clear();
        return ads;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.text == text;
        return n;
    }
};

using Lines = std::vector<std::string>;

TEST_F(AdMobScroptTest, StartsUpOnceWithConsentAndRequestsAtOnce) {
    AdMobScropt* ads = CreateService();
    EXPECT_TRUE(ads->gameObject().IsKept());
    EXPECT_EQ(ads->app_id, AdsAppId());
    EXPECT_EQ(ads->revarded_ad_id, RewardedAdUnitId());
    EXPECT_FALSE(ads->RewardedVideoEnter());  // nothing asked for yet
    EXPECT_FALSE(ads->rewardedAd);

    // One frame both starts the network and sends the request. The ad object exists from then on
    // but is not ready until its load ends.
    world.Frame(kFrame);
    EXPECT_EQ(network.InitializeCount(), 1);
    EXPECT_EQ(network.AppId(), AdsAppId());
    EXPECT_EQ(network.PartnerConsent(), true);
    EXPECT_EQ(network.LoadAttempts(), 1);
    ASSERT_TRUE(ads->rewardedAd);
    EXPECT_EQ(ads->rewardedAd->AdUnitId(), RewardedAdUnitId());
    EXPECT_FALSE(ads->RewardedVideoEnter());

    RunSeconds(1.1);
    EXPECT_TRUE(ads->RewardedVideoEnter());
    EXPECT_EQ(Texts(), Lines{"HandleRewardedAdLoaded event received"});
    EXPECT_EQ(network.InitializeCount(), 1);
}

TEST_F(AdMobScroptTest, WatchedVideoAnnouncesRewardVideoOnceAndRequestsAgain) {
    AdMobScropt* ads = ReadyService();
    // The total already includes the first load, so later checks compare against this value.
    const int attempts = network.LoadAttempts();
    ads->ShowRewardedVideo();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kAdsCount), 1);
    EXPECT_FALSE(ads->RewardedVideoEnter());
    // Long enough for the video to end by itself. After 4 seconds, as the early close below shows,
    // no reward is due yet.
    RunSeconds(5.5);
    EXPECT_EQ(rewards->video, 1);
    EXPECT_EQ(rewards->skin, 0);
    EXPECT_EQ(Texts(), (Lines{"HandleRewardedAdOpening event received",
                              "HandleRewardedAdRewarded event received for 10 coins",
                              "HandleRewardedAdClosed event received"}));
    EXPECT_EQ(network.LoadAttempts(), attempts + 2);  // one from the reward, one from the close
    RunSeconds(1.1);
    EXPECT_TRUE(ads->RewardedVideoEnter());
    EXPECT_TRUE(rewards->allInAdsPhase);
    for (const auto& l : lines) EXPECT_TRUE(l.inAdsPhase) << l.text;
}

TEST_F(AdMobScroptTest, SkinVideoAnnouncesRewardVideoSkinOnlyAndTheSwitchEndsWithIt) {
    AdMobScropt* ads = ReadyService();
    ads->ShowRewardedVideoSkin();
    // This brings the video to its reward without the wait, but the service hears of it in the
    // next frame.
    world.System<AdsSystem>().WatchVideo();
    world.Frame(kFrame);
    EXPECT_EQ(rewards->skin, 1);
    EXPECT_EQ(rewards->video, 0);

    RunSeconds(1.1);
    ads->ShowRewardedVideo();  // the next ad pays the ordinary reward again
    world.System<AdsSystem>().WatchVideo();
    world.Frame(kFrame);
    EXPECT_EQ(rewards->skin, 1);
    EXPECT_EQ(rewards->video, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kAdsCount), 2);
    EXPECT_TRUE(rewards->allInAdsPhase);
}

TEST_F(AdMobScroptTest, ShowWithNothingLoadedChangesNothing) {
    AdMobScropt* ads = CreateService();
    ads->ShowRewardedVideo();      // before the first request
    world.Frame(kFrame);
    ads->ShowRewardedVideo();      // still loading
    ads->ShowRewardedVideoSkin();
    // Shorter than a load, so the three calls above met either no ad or one still loading. The
    // count's key must be absent, not merely zero.
    RunSeconds(0.5);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kAdsCount));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(analytics.empty());
    EXPECT_FALSE(world.System<AdsSystem>().HoldsGame());
    EXPECT_EQ(network.LoadAttempts(), 1);
    EXPECT_EQ(rewards->video + rewards->skin, 0);
}

TEST_F(AdMobScroptTest, ClosingEarlyPaysNothingAndRequestsAtOnce) {
    AdMobScropt* ads = ReadyService();
    const int attempts = network.LoadAttempts();
    ads->ShowRewardedVideo();
    RunSeconds(4);
    world.System<AdsSystem>().CloseVideo();
    world.Frame(kFrame);
    EXPECT_EQ(rewards->video, 0);
    EXPECT_EQ(Count("HandleRewardedAdClosed event received"), 1);
    // One request against two after a full watch, since no reward came to send the other.
    EXPECT_EQ(network.LoadAttempts(), attempts + 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kAdsCount), 1);  // counted when asked to show
}

TEST_F(AdMobScroptTest, RepeatedRewardNoticePaysOnce) {
    network.SetRepeatsRewardNotice(true);
    AdMobScropt* ads = ReadyService();
    ads->ShowRewardedVideo();
    world.System<AdsSystem>().WatchVideo();
    world.Frame(kFrame);
    EXPECT_EQ(rewards->video, 1);
    // The log line is counted too, so the second notice must be dropped before the service logs
    // it.
    EXPECT_EQ(Count("HandleRewardedAdRewarded event received for 10 coins"), 1);
}

TEST_F(AdMobScroptTest, FailedShowIsLoggedAndRequestsAtOnce) {
    AdMobScropt* ads = ReadyService();
    // Another video already covers the screen.
    auto other = RewardedAd::Create("other");
    other->LoadAd();
    RunSeconds(1.1);
    other->Show();
    // Taken after the other ad's load, which counts as an attempt on the same network.
    const int attempts = network.LoadAttempts();
    ads->ShowRewardedVideo();
    world.Frame(kFrame);
    EXPECT_EQ(Count("HandleRewardedAdFailedToShow event received with message: " +
                    std::string(SimulatedAdNetwork::kAlreadyShowingMessage)),
              1);
    EXPECT_EQ(network.LoadAttempts(), attempts + 1);
    // -1 means that no retry is waiting: the failed show asked again directly, without the
    // back-off.
    EXPECT_EQ(ads->SecondsUntilRetry(), -1);
    world.System<AdsSystem>().WatchVideo();
    RunSeconds(1.2);
    EXPECT_EQ(rewards->video, 0);  // the other ad's reward is not ours
    EXPECT_TRUE(ads->RewardedVideoEnter());
}

TEST_F(AdMobScroptTest, AdsCountLogsOnlyItsMilestones) {
    AdMobScropt* ads = CreateService();
    // The call adds one to before, so 4 logs AdsCount_5. The rows 24 and 99 show that 25 and 100
    // are no milestones.
    const struct {
        int before;
        const char* logged;  // nullptr: nothing
    } cases[] = {
        {0, nullptr},           {4, "AdsCount_5"},   {9, "AdsCount_10"}, {14, "AdsCount_15"},
        {19, "AdsCount_20"},    {24, nullptr},       {29, "AdsCount_30"}, {49, "AdsCount_50"},
        {50, nullptr},          {99, nullptr},       {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        analytics.clear();
        PlayerPrefs::SetInt(PrefKeys::kAdsCount, c.before);
        ads->AddAdsCount();
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kAdsCount), c.before + 1);
        EXPECT_EQ(analytics, c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    }
    // At the top of the int range the count has to stand still, since one more would be signed
    // overflow.
    PlayerPrefs::SetInt(PrefKeys::kAdsCount, INT_MAX);
    ads->AddAdsCount();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kAdsCount), INT_MAX);
}

TEST_F(AdMobScroptTest, ReloadedStartSceneBringsNoSecondServiceAndNoSecondStartUp) {
    // Each load of this scene makes another service, so the kept one must survive and the newcomer
    // must go without touching the network.
    world.SetSceneList({{"menu", nullptr, [](World& w, const SceneData*) {
                             w.CreateObject("ads")->AddComponent<AdMobScropt>();
                         }}});
    ASSERT_TRUE(world.LoadSceneNow(0));
    RunSeconds(1.2);
    AdMobScropt* first = AdMobScropt::instance.get();
    ASSERT_NE(first, nullptr);
    // Held to show that the same ad object survives the reloads, not a replacement.
    const auto ad = first->rewardedAd;

    for (int reload = 0; reload < 2; ++reload) {
        SceneManager::LoadScene(0);
        RunSeconds(0.5);
        const auto all = world.FindObjectsOfType<AdMobScropt>();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0], first);
    }
    EXPECT_EQ(network.InitializeCount(), 1);
    EXPECT_EQ(network.LoadAttempts(), 1);
    EXPECT_EQ(first->rewardedAd, ad);
    EXPECT_TRUE(first->RewardedVideoEnter());
}

TEST_F(AdMobScroptTest, OfflineBacksOffFromTwoToSixtyFourSecondsAndNeverPays) {
    world.System<AdsSystem>().SetMode(AdNetworkMode::Offline);
    AdMobScropt* ads = CreateService();
    // Failures fall near 1, 4, 9, 18, 35, 68, 133 and 198 seconds and the next near 263, so 260
    // gives the eight that seven gaps need.
    RunSeconds(260);
    std::vector<double> failures;
    for (const auto& l : lines) {
        ASSERT_EQ(l.text, kFailedToLoad + SimulatedAdNetwork::kNetworkErrorMessage);
        failures.push_back(l.unscaledTime);
    }
    // Each gap is the wait plus the one-second load attempt.
    const double expected[] = {3, 5, 9, 17, 33, 65, 65};
    ASSERT_GE(failures.size(), 8u);
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 0.05) << "gap " << i;

    ads->ShowRewardedVideo();
    RunSeconds(1);
    EXPECT_EQ(rewards->video + rewards->skin, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kAdsCount));
    // At about 261 seconds, the wait begun near 198 has about one second left.
    EXPECT_GT(ads->SecondsUntilRetry(), 0);
}

TEST_F(AdMobScroptTest, SuccessfulLoadResetsTheWait) {
    auto& ads = world.System<AdsSystem>();
    ads.SetMode(AdNetworkMode::NoFill);
    AdMobScropt* service = CreateService();
    RunSeconds(1.1 + 3 + 5);  // three failures: the next wait would be 8 s
    ASSERT_EQ(Count(kFailedToLoad + SimulatedAdNetwork::kNoFillMessage), 3);
    EXPECT_GT(service->SecondsUntilRetry(), 7.5);
    EXPECT_LE(service->SecondsUntilRetry(), 8);

    ads.SetMode(AdNetworkMode::Fill);
    // About 7.9 seconds of waiting and one of loading make 8.9, so the ad is ready with a little
    // to spare.
    RunSeconds(9.2);
    ASSERT_TRUE(service->RewardedVideoEnter());
    EXPECT_EQ(service->SecondsUntilRetry(), -1);

    // Switched before the close, whose request would otherwise be filled. The ad already loaded
    // can still be shown.
    ads.SetMode(AdNetworkMode::NoFill);
    service->ShowRewardedVideo();
    ads.CloseVideo();
    RunSeconds(1.2);  // the close asked again at once, and that failed
    EXPECT_EQ(Count(kFailedToLoad + SimulatedAdNetwork::kNoFillMessage), 4);
    // Back at the first wait of 2 seconds, with about 0.2 used. Without the reset, the fourth
    // failure would wait 16.
    EXPECT_GT(service->SecondsUntilRetry(), 1.5);
    EXPECT_LE(service->SecondsUntilRetry(), 2);
}

} // namespace
