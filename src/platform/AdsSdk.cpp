/*
 * Routes ad calls to the simulated network: MobileAds looks up the current World on every call,
 * while an ad stays with the network it got at creation.
 */
#include "platform/AdsSdk.h"

#include "platform/AdsSystem.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace mk {
namespace {

SimulatedAdNetwork* CurrentNetwork() {
    World* world = World::Current();
    return world ? &world->System<AdsSystem>().Network() : nullptr;
}

} // namespace

void MobileAds::Initialize(std::string_view appId) {
    if (SimulatedAdNetwork* network = CurrentNetwork()) network->Initialize(appId);
}

void MobileAds::SetPartnerConsent(bool consentGiven) {
    if (SimulatedAdNetwork* network = CurrentNetwork()) network->SetPartnerConsent(consentGiven);
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    // The private constructor rules out make_shared, and a shared_ptr must own the ad before
    // shared_from_this() works in LoadAd and Show.
    std::shared_ptr<RewardedAd> ad(new RewardedAd(std::move(adUnitId)));
    if (World* world = World::Current()) ad->network_ = world->System<AdsSystem>().NetworkHandle();
    return ad;
}

void RewardedAd::LoadAd(const AdRequest& /*request*/) {
    // Empty when the ad was created without a World or the network is gone.
    if (auto network = network_.lock())
        network->Load(shared_from_this());
    else
        Log::Error("ads: no ad network for ad unit " + adUnitId_);
}

void RewardedAd::Show() {
    if (auto network = network_.lock())
        network->Show(shared_from_this());
    else
        Log::Error("ads: no ad network for ad unit " + adUnitId_);
}

} // namespace mk
