#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mk {

class SimulatedAdNetwork;

// The shape of a mobile rewarded-video SDK, served by the simulated network of the current
// World (AdsSystem). Every notice is queued and delivered in the frame's ads phase on the main
// thread, never inside the call that caused it.

// A request with no targeting and no extras.
struct AdRequest {};

struct Reward {
    double amount = 0;
    std::string type;
};

class MobileAds {
public:
    static void Initialize(std::string_view appId);
    // Consent flag handed to the mediation adapter of the partner ad network.
    static void SetPartnerConsent(bool consentGiven);
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    using Notice = std::function<void(RewardedAd&)>;
    using MessageNotice = std::function<void(RewardedAd&, const std::string& message)>;
    using RewardNotice = std::function<void(RewardedAd&, const Reward&)>;

    // Bound to the ads network of the current World. The network keeps the ad alive while it
    // has work or notices for it, so a dropped ad still reaches its handlers.
    static std::shared_ptr<RewardedAd> Create(std::string adUnitId);

    const std::string& AdUnitId() const { return adUnitId_; }
    // Starts loading in the background; ignored while a load of this ad is under way.
    void LoadAd(const AdRequest& request = {});
    bool IsLoaded() const { return loaded_; }
    // Shows a loaded ad once; otherwise the failed-to-show notice follows.
    void Show();

    Notice onAdLoaded;
    MessageNotice onAdFailedToLoad;
    Notice onAdOpening;
    MessageNotice onAdFailedToShow;
    RewardNotice onUserEarnedReward;
    Notice onAdClosed;

private:
    friend class SimulatedAdNetwork;
    explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    std::string adUnitId_;
    std::weak_ptr<SimulatedAdNetwork> network_;
    bool loaded_ = false;
    bool loading_ = false;
};

} // namespace mk
