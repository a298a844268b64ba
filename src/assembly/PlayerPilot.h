#pragma once
#include <cstdint>
#include <vector>

#include "assembly/PlayerModels.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Ref.h"

namespace mk {

class LevelManager;

// A player at the screen, played without one: watches the player's runner and presses the
// level's on-screen jump button as its model says (by default exactly where a bot would jump).
// Its taps come from a generator of its own, seeded from the race's seed, so a seed gives the
// same race and the game's shared generator draws what it would draw for any player.
class PlayerPilot : public Component {
public:
    void Configure(const PlayerModel& model, std::uint64_t seed);
    // Late in the frame: a bot decision that came due in this frame's routines, and a jump
    // point the feet entered in this frame's physics step, are both seen here; the tap is read
    // in the next frame step, as a bot reads its own decision.
    void LateUpdate() override;

    int Taps() const { return taps_; }

private:
    void Tap();
    void WatchJumpPoints(double now);
    float Draw(float min, float max) { return random_.Range(min, max); }
    double NextStrayInterval();

    PlayerModel model_ = BotPlayer();
    Random::Generator random_;
    Ref<LevelManager> levelManager_;
    Ref<GameObject> lastPoint_;       // the jump point the runner acted on last
    std::vector<double> tapsDue_;     // real seconds at which a decided jump is tapped
    double nextStrayTap_ = -1;        // -1: not yet scheduled (the race has not started)
    double nextBeat_ = -1;            // the same
    int taps_ = 0;
};

} // namespace mk
