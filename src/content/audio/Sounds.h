#pragma once
#include <vector>

namespace mk {

// The game's sounds, all made in code at start-up: short effects and a light looping music
// track, mono samples at the asked rate. The same rate gives the same samples every time.
enum class Sound {
    Jump,      // rising chirp
    MiniJump,  // short, higher chirp
    WallJump,  // two tones
    Spring,    // boing with vibrato
    Splash,    // filtered noise burst
    Teleport,  // sweep with shimmer
    Lap,       // bright ding
    KnockOut,  // descending buzz
    Win,       // short fanfare arpeggio
    Loss,      // sad descending line
    Coin,      // two-note sparkle
    Button,    // soft click
    Start,     // the race starts
    Count
};

class Sounds {
public:
    static constexpr int kCount = static_cast<int>(Sound::Count);
    // Loudest sample of every effect; the music sits lower.
    static constexpr float kEffectPeak = 0.7f;
    static constexpr float kMusicPeak = 0.45f;
    // The music: 8 bars at 120 beats a minute.
    static constexpr double kMusicSeconds = 16;

    static std::vector<float> Synthesise(Sound sound, int sampleRate);
    // Loops seamlessly: notes that ring past the end continue at the start.
    static std::vector<float> SynthesiseMusic(int sampleRate);
    static const char* Name(Sound sound);
};

} // namespace mk
