#pragma once
#include <array>
#include <cstdint>

#include "content/audio/Sounds.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

class AudioSystem;
class CharacterController2D;
class Movement;
class NextOutTracker;

// Plays the game's sounds on its happenings, for a kept object: the race's announcements on the
// bus, the player runner's moves read from its controller, knock-outs from the next-out
// tracker, and button clicks through PlayButton. Starts the music when first enabled. Without
// an audio system in the world (headless runs) it stays silent and makes no sounds at all.
// Needs the bus to exist when it is first enabled.
class SoundEffects : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // For the UI: bound to every button's click.
    void PlayButton();
    void Play(Sound sound);

    // Bus handlers.
    void OnFinish();
    void OnWinLevel();
    void OnLooseLevel();
    void OnReward();
    void OnStartGame();

    // Handed to the audio system to make on first use; true when there is one.
    bool Ready();
    // The audio system's ids of the sounds (0 before Ready).
    int IdOf(Sound sound) const {
        return sound == Sound::Count ? 0 : ids_[static_cast<std::size_t>(sound)];
    }
    int MusicId() const { return musicId_; }

private:
    struct Watch {
        bool water = false;
        bool porting = true;
        bool spring = false;
        std::int32_t laps = 0;
    };

    void StartMusic();
    Movement* PlayerRunner();
    void WatchRunner(const Movement& runner, const CharacterController2D& controller);
    Sound JumpKind(const CharacterController2D& controller) const;

    AudioSystem* audio_ = nullptr;  // identity only, compared with the world's current system
    std::array<int, Sounds::kCount> ids_{};
    int musicId_ = 0;
    bool musicStarted_ = false;

    Ref<Movement> player_;
    Watch watch_;
    bool pendingJump_ = false;
    Sound pendingKind_ = Sound::Jump;

    Ref<NextOutTracker> tracker_;
    int knockOutsHeard_ = 0;
};

} // namespace mk
