#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdsSdk.h"

namespace mk {

enum class AdNetworkMode { Fill, NoFill, Offline };

// "fill", "nofill", "offline"; anything else is none.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view text);
std::string_view AdNetworkModeName(AdNetworkMode mode);

// The ad network behind the ads SDK. It counts load times and the video in the unscaled frame
// time it is advanced by, never the wall clock, so headless runs repeat exactly.
class SimulatedAdNetwork {
public:
    static constexpr double kLoadSeconds = 1.0;   // network time of every load attempt
    static constexpr double kVideoSeconds = 5.0;
    static constexpr double kMaxStepSeconds = 0.1;

    static constexpr const char* kNoFillMessage = "No fill.";
    static constexpr const char* kNetworkErrorMessage = "Network error.";
    static constexpr const char* kNotInitializedMessage = "The Mobile Ads SDK is not initialized.";
    static constexpr const char* kNotReadyMessage = "The ad is not ready to be shown.";
    static constexpr const char* kAlreadyShowingMessage = "An ad is already being shown.";

    // The outcome of a load is decided by the mode when its network time is over.
    void SetMode(AdNetworkMode mode) { mode_ = mode; }
    AdNetworkMode Mode() const { return mode_; }
    // What the rewarded ad unit pays (its configured amount and type).
    void SetUnitReward(Reward reward) { unitReward_ = std::move(reward); }
    const Reward& UnitReward() const { return unitReward_; }
    // Some SDK releases sent the earned-reward notice twice; this reproduces it.
    void SetRepeatsRewardNotice(bool repeats) { repeatsRewardNotice_ = repeats; }

    void Initialize(std::string_view appId);
    bool IsInitialized() const { return initializeCount_ > 0; }
    int InitializeCount() const { return initializeCount_; }
    const std::string& AppId() const { return appId_; }
    void SetPartnerConsent(bool consentGiven) { partnerConsent_ = consentGiven; }
    std::optional<bool> PartnerConsent() const { return partnerConsent_; }

    // ---- the video on screen ----
    bool IsShowing() const { return static_cast<bool>(showing_); }
    double VideoProgress() const;    // 0..1
    double VideoSecondsLeft() const;
    // Lets the showing video play through at once (reward, then closed). False when none shows.
    bool WatchVideo();
    // Closes the showing video early: closed only, no reward. False when none shows.
    bool CloseVideo();

    // ---- the frame's ads phase ----
    // Runs the network for `realSeconds` of unscaled frame time (capped), queuing notices.
    void Advance(double realSeconds);
    // Delivers what was queued before this call; notices queued by the handlers wait for the
    // next ads phase.
    void DeliverQueued();
    bool IsDelivering() const { return delivering_; }
    int LoadAttempts() const { return loadAttempts_; }
    int QueuedNotices() const { return static_cast<int>(queue_.size()); }

    // Called by RewardedAd.
    void Load(const std::shared_ptr<RewardedAd>& ad);
    void Show(const std::shared_ptr<RewardedAd>& ad);

private:
    enum class Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };
    struct Notice {
        Kind kind;
        std::shared_ptr<RewardedAd> ad;
        std::string message;
        Reward reward;
    };
    struct PendingLoad {
        std::shared_ptr<RewardedAd> ad;
        double secondsLeft = 0;
    };
    struct Showing {
        std::shared_ptr<RewardedAd> ad;
        double seconds = 0;
    };

    void Queue(Kind kind, const std::shared_ptr<RewardedAd>& ad, std::string message = {});
    void FinishLoad(const std::shared_ptr<RewardedAd>& ad);
    void EndVideo(bool playedThrough);
    static void Dispatch(const Notice& notice);

    AdNetworkMode mode_ = AdNetworkMode::Fill;
    Reward unitReward_{10, "coins"};
    bool repeatsRewardNotice_ = false;
    std::string appId_;
    int initializeCount_ = 0;
    std::optional<bool> partnerConsent_;
    int loadAttempts_ = 0;

    std::vector<PendingLoad> loads_;  // in request order
    std::optional<Showing> showing_;
    std::vector<Notice> queue_;
    bool delivering_ = false;
};

} // namespace mk
