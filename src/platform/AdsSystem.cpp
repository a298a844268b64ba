#include "platform/AdsSystem.h"

namespace mk {

AdsSystem::AdsSystem(World& /*world*/) : network_(std::make_shared<SimulatedAdNetwork>()) {}

AdVideoView AdsSystem::Video() const {
    return {network_->IsShowing(), network_->VideoProgress(), network_->VideoSecondsLeft()};
}

void AdsSystem::DeliverNotices(double realDeltaSeconds) {
    network_->Advance(realDeltaSeconds);
    network_->DeliverQueued();
}

} // namespace mk
