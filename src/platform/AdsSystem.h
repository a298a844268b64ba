#pragma once
#include <memory>

#include "platform/FrameSystem.h"
#include "platform/SimulatedAdNetwork.h"

namespace mk {

class World;

// What the renderer draws over the game while a video shows.
struct AdVideoView {
    bool showing = false;
    double progress = 0;     // 0..1
    double secondsLeft = 0;
};

// Runs the simulated ad network in the frame's ads phase and holds the game while a video
// covers the screen. Get it with World::System<AdsSystem>(); the app and the script runner
// switch the network and end videos through it.
class AdsSystem : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::Ads; }
    explicit AdsSystem(World& world);

    SimulatedAdNetwork& Network() { return *network_; }
    const SimulatedAdNetwork& Network() const { return *network_; }
    std::weak_ptr<SimulatedAdNetwork> NetworkHandle() const { return network_; }

    void SetMode(AdNetworkMode mode) { network_->SetMode(mode); }
    // `ad watch` / `ad close`; false when no video shows.
    bool WatchVideo() { return network_->WatchVideo(); }
    bool CloseVideo() { return network_->CloseVideo(); }
    AdVideoView Video() const;
    // A video of `world`'s ads covers the screen (false in a world without ads).
    static bool VideoShowing(const World& world);

    void DeliverNotices(double realDeltaSeconds) override;
    bool HoldsGame() const override { return network_->IsShowing(); }

private:
    std::shared_ptr<SimulatedAdNetwork> network_;
};

} // namespace mk
