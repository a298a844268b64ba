/*
 * Plays the part of a rewarded-ad service with timers and a queue of notices. Load and Show change
 * the state of an ad, and Advance moves waiting loads and the showing video forward by real time.
 * Outcomes are not reported on the spot: they go into queue_, and DeliverQueued later calls the
 * ad's handlers in the order queued. At most one video shows at a time, held in showing_.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Trace.h"

namespace mk {

std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view text) {
    if (text == "fill") return AdNetworkMode::Fill;
    if (text == "nofill") return AdNetworkMode::NoFill;
    if (text == "offline") return AdNetworkMode::Offline;
    return std::nullopt;
}

std::string_view AdNetworkModeName(AdNetworkMode mode) {
    switch (mode) {
    case AdNetworkMode::Fill: return "fill";
    case AdNetworkMode::NoFill: return "nofill";
    case AdNetworkMode::Offline: return "offline";
    }
    return "fill";
}

void SimulatedAdNetwork::Initialize(std::string_view appId) {
    appId_ = std::string(appId);
    ++initializeCount_;
}

double SimulatedAdNetwork::VideoProgress() const {
    if (!showing_) return 0;
    return std::clamp(showing_->seconds / kVideoSeconds, 0.0, 1.0);
}

double SimulatedAdNetwork::VideoSecondsLeft() const {
    if (!showing_) return 0;
    return std::max(0.0, kVideoSeconds - showing_->seconds);
}

// Ends the video as if it had played through, so the reward is queued without waiting for the
// remaining time.
bool SimulatedAdNetwork::WatchVideo() {
    if (!showing_) return false;
    EndVideo(true);
    return true;
}

// Ends the video early: Closed is queued, but no reward.
bool SimulatedAdNetwork::CloseVideo() {
    if (!showing_) return false;
    EndVideo(false);
    return true;
}

void SimulatedAdNetwork::Load(const std::shared_ptr<RewardedAd>& ad) {
    // A second Load during the wait is ignored, so an ad has at most one entry in loads_.
    if (ad->loading_) return;
    if (!IsInitialized()) {
        Queue(Kind::FailedToLoad, ad, kNotInitializedMessage);
        return;
    }
    // Loading an ad that was ready makes it unready until the new load succeeds.
    ad->loaded_ = false;
    ad->loading_ = true;
    ++loadAttempts_;
    loads_.push_back({ad, kLoadSeconds});
}

void SimulatedAdNetwork::Show(const std::shared_ptr<RewardedAd>& ad) {
    if (!ad->loaded_) {
        Queue(Kind::FailedToShow, ad, kNotReadyMessage);
        return;
    }
    // An ad refused here keeps loaded_ set and can be shown once the current video has ended.
    if (showing_) {
        Queue(Kind::FailedToShow, ad, kAlreadyShowingMessage);
        return;
    }
    ad->loaded_ = false;  // an ad is shown once
    showing_ = Showing{ad, 0};
    Queue(Kind::Opening, ad);
}

namespace {
// Frame times add up with rounding; a wait that is due to within this counts as over.
constexpr double kDueSlack = 1e-9;
} // namespace

void SimulatedAdNetwork::Advance(double realSeconds) {
    if (!(realSeconds > 0)) return;  // also NaN
    // However long the frame was, loads and video move on by at most kMaxStepSeconds.
    const double dt = std::min(realSeconds, kMaxStepSeconds);

    std::vector<std::shared_ptr<RewardedAd>> finished;
    for (PendingLoad& load : loads_) {
        load.secondsLeft -= dt;
        if (load.secondsLeft <= kDueSlack) finished.push_back(load.ad);
    }
    // This test must match the one in the loop above. An ad erased without reaching FinishLoad
    // would keep loading_ set, and Load would ignore it from then on.
    std::erase_if(loads_, [](const PendingLoad& load) { return load.secondsLeft <= kDueSlack; });
    for (const auto& ad : finished) FinishLoad(ad);

    if (showing_) {
        showing_->seconds += dt;
        if (showing_->seconds >= kVideoSeconds - kDueSlack) EndVideo(true);
    }
}

void SimulatedAdNetwork::FinishLoad(const std::shared_ptr<RewardedAd>& ad) {
    ad->loading_ = false;
    // The mode counts as it stands when the wait ends, not as it was when Load was called.
    switch (mode_) {
    case AdNetworkMode::Fill:
        ad->loaded_ = true;
        Queue(Kind::Loaded, ad);
        break;
    case AdNetworkMode::NoFill: Queue(Kind::FailedToLoad, ad, kNoFillMessage); break;
    case AdNetworkMode::Offline: Queue(Kind::FailedToLoad, ad, kNetworkErrorMessage); break;
    }
}

void SimulatedAdNetwork::EndVideo(bool playedThrough) {
    // The ad is moved out first because the reset destroys the Showing that holds it. With
    // showing_ empty, another ad can be shown before the Closed notice is delivered.
    const std::shared_ptr<RewardedAd> ad = std::move(showing_->ad);
    showing_.reset();
    if (playedThrough) {
        // Rewards are queued ahead of Closed, so a handler for Closed can already know whether one
        // was earned.
        Queue(Kind::EarnedReward, ad);
        if (repeatsRewardNotice_) Queue(Kind::EarnedReward, ad);
    }
    Queue(Kind::Closed, ad);
}

void SimulatedAdNetwork::Queue(Kind kind, const std::shared_ptr<RewardedAd>& ad, std::string message) {
    Notice notice{kind, ad, std::move(message), {}};
    // The reward is taken when the notice is queued, not when it is delivered.
    if (kind == Kind::EarnedReward) notice.reward = unitReward_;
    queue_.push_back(std::move(notice));
}

void SimulatedAdNetwork::DeliverQueued() {
    std::vector<Notice> batch;
    // Handlers may call Load or Show, which add to queue_. The swap keeps those notices out of the
    // batch being walked, and they wait for the next DeliverQueued.
    batch.swap(queue_);
    delivering_ = true;
    for (const Notice& notice : batch) Dispatch(notice);
    delivering_ = false;
}

void SimulatedAdNetwork::Dispatch(const Notice& n) {
    // The notice shares ownership of the ad, so the ad outlives its handler even if the game lets
    // go of it there.
    RewardedAd& ad = *n.ad;
    // Handlers are copied first: one may replace itself (the skin show does) while it runs.
    switch (n.kind) {
    case Kind::Loaded: {
        // The trace is emitted before the handler runs, and also when no handler is set.
        Trace::Emit("ad", {{"notice", "loaded"}});
        if (auto handler = ad.onAdLoaded) handler(ad);
        break;
    }
    case Kind::FailedToLoad: {
        Trace::Emit("ad", {{"notice", "failed_to_load"}, {"message", n.message}});
        if (auto handler = ad.onAdFailedToLoad) handler(ad, n.message);
        break;
    }
    case Kind::Opening: {
        Trace::Emit("ad", {{"notice", "opening"}});
        if (auto handler = ad.onAdOpening) handler(ad);
        break;
    }
    case Kind::FailedToShow: {
        Trace::Emit("ad", {{"notice", "failed_to_show"}, {"message", n.message}});
        if (auto handler = ad.onAdFailedToShow) handler(ad, n.message);
        break;
    }
    case Kind::EarnedReward: {
        Trace::Emit("ad", {{"notice", "earned_reward"}, {"amount", n.reward.amount}, {"type", n.reward.type}});
        if (auto handler = ad.onUserEarnedReward) handler(ad, n.reward);
        break;
    }
    case Kind::Closed: {
        Trace::Emit("ad", {{"notice", "closed"}});
        if (auto handler = ad.onAdClosed) handler(ad);
        break;
    }
    }
}

} // namespace mk
