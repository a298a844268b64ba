/*
 * Keeps one rewarded ad in hand and carries it through loading, showing and rewarding. Each
 * request replaces the ad and its handlers. A failed load sets a retry time that Update waits for,
 * while a reward, a close or a failed show asks for the next ad directly. The reward handler bound
 * to the ad when it is shown decides which event the rest of the game hears.
 */
#include "services/AdMobScropt.h"

#include <algorithm>
#include <climits>

#include "core/EventAggregator.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"

namespace mk {

MK_THREAD_LOCAL Ref<AdMobScropt> AdMobScropt::instance;

// The first copy to wake claims `instance` and is kept across scene loads. A later one destroys
// its whole game object and returns before it can claim anything.
void AdMobScropt::Awake() {
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void AdMobScropt::Start() {
    // Consent goes in ahead of Initialize, and the first ad is requested only after both.
    MobileAds::SetPartnerConsent(true);
    MobileAds::Initialize(app_id);
    RequestRevardedVideo();
}

void AdMobScropt::Update() {
    // Unscaled time, so the wait runs on while the game's time scale is 0.
    if (!retryPending_ || Time::Get().unscaledTime < retryAt_) return;
    retryPending_ = false;
    // A late notice of a dropped ad may have left this retry behind a loaded ad.
    if (!RewardedVideoEnter()) RequestRevardedVideo();
}

void AdMobScropt::RequestRevardedVideo() {
    retryPending_ = false;
    rewardedAd = RewardedAd::Create(revarded_ad_id);
    // A new flag, not a reset of the old one: handlers of the previous ad still hold theirs, so a
    // repeated notice from it finds it already paid. It must exist before BindReward copies the
    // pointer.
    rewardPaid_ = std::make_shared<bool>(false);

    // Handlers hold a Ref: a notice arriving after this service is gone finds nobody.
    const Ref<AdMobScropt> self(this);
    rewardedAd->onAdLoaded = [self](RewardedAd& ad) {
        if (self) self->HandleRewardedAdLoaded(ad);
    };
    rewardedAd->onAdFailedToLoad = [self](RewardedAd& ad, const std::string& message) {
        if (self) self->HandleRewardedAdFailedToLoad(ad, message);
    };
    rewardedAd->onAdOpening = [self](RewardedAd& ad) {
        if (self) self->HandleRewardedAdOpening(ad);
    };
    rewardedAd->onAdFailedToShow = [self](RewardedAd& ad, const std::string& message) {
        if (self) self->HandleRewardedAdFailedToShow(ad, message);
    };
    // The plain reward is the default; ShowRewardedVideoSkin swaps it for its own ad only.
    BindReward(*rewardedAd, &AdMobScropt::HandleUserEarnedReward);
    rewardedAd->onAdClosed = [self](RewardedAd& ad) {
        if (self) self->HandleRewardedAdClosed(ad);
    };

    // Loading starts last, so a notice that comes at once already finds its handler.
    rewardedAd->LoadAd(AdRequest{});
}

// Binding again replaces the handler but shares the same paid flag, so one ad cannot pay under
// both handlers.
void AdMobScropt::BindReward(RewardedAd& ad, RewardHandler handler) {
    const Ref<AdMobScropt> self(this);
    ad.onUserEarnedReward = [self, handler, paid = rewardPaid_](RewardedAd& notifying, const Reward& reward) {
        if (!self || *paid) return;
        *paid = true;
        (self.get()->*handler)(notifying, reward);
    };
}

bool AdMobScropt::RewardedVideoEnter() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdMobScropt::ShowRewardedVideo() {
    if (!RewardedVideoEnter()) return;
    // Counted when shown, whether or not the reward is earned later. With no loaded ad nothing is
    // counted.
    AddAdsCount();
    rewardedAd->Show();
}

void AdMobScropt::ShowRewardedVideoSkin() {
    if (!RewardedVideoEnter()) return;
    BindReward(*rewardedAd, &AdMobScropt::HandleUserEarnedRewardSkin);
    AddAdsCount();
    rewardedAd->Show();
}

void AdMobScropt::AddAdsCount() {
    const int count = PlayerPrefs::GetInt(PrefKeys::kAdsCount, 0);
    const int next = count < INT_MAX ? count + 1 : count;  // a doctored file must not overflow it
    PlayerPrefs::SetInt(PrefKeys::kAdsCount, next);
    // Only these exact counts are logged, so each milestone is reported as the count reaches it,
    // not on every ad after it.
    switch (next) {
    case 5:
    case 10:
    case 15:
    case 20:
    case 30:
    case 50: Analytics::LogEvent(AnalyticsEvents::AdsCountEvent(next)); break;
    default: break;
    }
}

void AdMobScropt::HandleRewardedAdLoaded(RewardedAd& ad) {
    Log::Info("HandleRewardedAdLoaded event received");
    failedLoadsInRow_ = 0;
    // A late notice from a replaced ad must not cancel the retry that the current one waits for.
    if (&ad == rewardedAd.get()) retryPending_ = false;
}

void AdMobScropt::HandleRewardedAdFailedToLoad(RewardedAd& /*ad*/, const std::string& message) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    // Asking again at once would hammer a network that is down; back off instead.
    ScheduleRetry();
}

// On the third failure in a row the counter is 2, so the wait is 2 * 4 = 8 s and the counter
// becomes 3. It stops at 6, which keeps it from overflowing, and the shift never passes 5.
void AdMobScropt::ScheduleRetry() {
    constexpr int kMaxDoublings = 5;  // 2 * 2^5 = 64 s
    const int doublings = std::min(failedLoadsInRow_, kMaxDoublings);
    failedLoadsInRow_ = std::min(failedLoadsInRow_ + 1, kMaxDoublings + 1);
    const double wait = std::min(kFirstRetrySeconds * static_cast<double>(1 << doublings), kMaxRetrySeconds);
    retryPending_ = true;
    retryAt_ = Time::Get().unscaledTime + wait;
}

double AdMobScropt::SecondsUntilRetry() const {
    return retryPending_ ? retryAt_ - Time::Get().unscaledTime : -1;
}

void AdMobScropt::HandleRewardedAdOpening(RewardedAd& /*ad*/) {
    Log::Info("HandleRewardedAdOpening event received");
}

void AdMobScropt::HandleRewardedAdFailedToShow(RewardedAd& /*ad*/, const std::string& message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    // No wait here: if the new ad fails to load as well, that failure starts the back-off.
    RequestRevardedVideo();
}

void AdMobScropt::HandleUserEarnedReward(RewardedAd& /*ad*/, const Reward& reward) {
    Log::Info("HandleRewardedAdRewarded event received for " + NumberText(reward.amount) + " " + reward.type);
    // The event goes out before the request replaces the current ad.
    EventAggregator::TriggerEvent(BusEvents::kRewardVideo);
    RequestRevardedVideo();
}

void AdMobScropt::HandleUserEarnedRewardSkin(RewardedAd& /*ad*/, const Reward& reward) {
    Log::Info("HandleRewardedAdRewarded event received for " + NumberText(reward.amount) + " " + reward.type);
    EventAggregator::TriggerEvent(BusEvents::kRewardVideoSkin);
    RequestRevardedVideo();
}

void AdMobScropt::HandleRewardedAdClosed(RewardedAd& /*ad*/) {
    Log::Info("HandleRewardedAdClosed event received");
    // Runs whether or not a reward was earned, so closing early also leads to a new ad.
    RequestRevardedVideo();
}

} // namespace mk
