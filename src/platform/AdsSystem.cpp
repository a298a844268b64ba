/*
 * Owns the simulated ad network, steps it in the ads phase and reports its video state.
 */
#include "platform/AdsSystem.h"

#include "platform/World.h"

namespace mk {

AdsSystem::AdsSystem(World& /*world*/) : network_(std::make_shared<SimulatedAdNetwork>()) {}

AdVideoView AdsSystem::Video() const {
    return {network_->IsShowing(), network_->VideoProgress(), network_->VideoSecondsLeft()};
}

bool AdsSystem::VideoShowing(const World& world) {
    const AdsSystem* ads = world.FindSystem<AdsSystem>();
    return ads && ads->Video().showing;
}

void AdsSystem::DeliverNotices(double realDeltaSeconds) {
    // Advancing first lets notices queued by this step go out in the same frame.
    network_->Advance(realDeltaSeconds);
    network_->DeliverQueued();
}

} // namespace mk
