#pragma once
#include <memory>
#include <string>

#include "platform/AdsSdk.h"
#include "platform/BuildSettings.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ThreadLocal.h"

namespace mk {

// The rewarded-video service: initialises the ads SDK once per run, keeps one rewarded ad
// loading or loaded, shows it on request and announces "RewardVideo" or "RewardVideoSkin" when
// the player earns the reward. The first copy survives scene loads; later copies destroy
// themselves at once.
class AdMobScropt : public Component {
public:
    std::string app_id{AdsAppId()};
    std::string revarded_ad_id{RewardedAdUnitId()};
    // The current rewarded ad; absent until the first request, replaced by every request.
    std::shared_ptr<RewardedAd> rewardedAd;

    static MK_THREAD_LOCAL Ref<AdMobScropt> instance;  // one per thread, as the current world is

    // Waits before the next request after failed loads in a row: 2, 4, 8, ... up to 64 s.
    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kMaxRetrySeconds = 64;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool RewardedVideoEnter() const;
    void ShowRewardedVideo();
    void ShowRewardedVideoSkin();
    void AddAdsCount();

    void HandleRewardedAdLoaded(RewardedAd& ad);
    void HandleRewardedAdFailedToLoad(RewardedAd& ad, const std::string& message);
    void HandleRewardedAdOpening(RewardedAd& ad);
    void HandleRewardedAdFailedToShow(RewardedAd& ad, const std::string& message);
    void HandleUserEarnedReward(RewardedAd& ad, const Reward& reward);
    void HandleUserEarnedRewardSkin(RewardedAd& ad, const Reward& reward);
    void HandleRewardedAdClosed(RewardedAd& ad);

    // Seconds until the pending retry after failed loads; negative when none is pending.
    double SecondsUntilRetry() const;

private:
    using RewardHandler = void (AdMobScropt::*)(RewardedAd&, const Reward&);

    void RequestRevardedVideo();
    // Answers the ad's earned-reward notice with `handler`, at most once per ad however often
    // the SDK repeats the notice.
    void BindReward(RewardedAd& ad, RewardHandler handler);
    void ScheduleRetry();

    std::shared_ptr<bool> rewardPaid_;  // of the current ad
    int failedLoadsInRow_ = 0;
    bool retryPending_ = false;
    double retryAt_ = 0;  // unscaled time
};

} // namespace mk
