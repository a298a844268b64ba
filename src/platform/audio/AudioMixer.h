#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace mk {

// Mixes one-shot effects and one looping music track into interleaved stereo floats.
// The main thread queues plays and sets volumes; Mix runs on the audio thread and never waits
// for the main thread (a held queue is taken at the next block). Sample data is owned by the
// caller and must stay where it is while the mixer may read it.
class AudioMixer {
public:
    // Mono samples at the mixer's rate.
    struct Clip {
        const float* samples = nullptr;
        std::size_t frames = 0;
    };

    static constexpr int kMaxEffectVoices = 24;
    // Volume changes glide over this long instead of stepping (a step clicks).
    static constexpr double kVolumeGlideSeconds = 0.01;

    explicit AudioMixer(int sampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- main thread ----
    // When every voice is busy the one closest to its end makes room.
    void PlayEffect(Clip clip, float gain = 1);
    // Replaces the current track and loops it from its start.
    void PlayMusic(Clip clip);
    void StopMusic();
    // Each 0..1 (anything else is clamped, a non-number counts as 0).
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetMute(bool mute);
    // While held (the window is away) everything fades out and music and effects stop where
    // they are, to go on from there when released.
    void SetHeld(bool held);
    float MasterVolume() const { return master_.load(); }
    float MusicVolume() const { return music_.load(); }
    float EffectsVolume() const { return effects_.load(); }
    bool Muted() const { return mute_.load(); }

    // ---- audio thread ----
    // Writes `frames` stereo frames (2 × frames floats).
    void Mix(float* out, int frames);
    // Seen by the last Mix; for tests.
    int PlayingEffects() const { return playingEffects_.load(); }
    bool MusicPlaying() const { return musicPlaying_.load(); }

    int SampleRate() const { return sampleRate_; }
    // Volume slider position to amplitude: roughly even steps of loudness.
    static float Loudness(float volume) { return volume * volume; }

private:
    enum class Kind { Effect, Music, StopMusic };
    struct Command {
        Kind kind = Kind::Effect;
        Clip clip;
        float gain = 1;
    };
    struct Voice {
        Clip clip;
        std::size_t position = 0;
        float gain = 1;
        bool active = false;
    };

    void TakeCommands();
    void Start(const Command& command);
    static float Clamp01(float v);
    float Glide(float current, float target) const;

    const int sampleRate_;
    std::mutex queueMutex_;
    std::vector<Command> queue_;    // main thread fills
    std::vector<Command> taken_;    // audio thread's copy; swapped, so it never allocates there
    std::atomic<float> master_{1};
    std::atomic<float> music_{1};
    std::atomic<float> effects_{1};
    std::atomic<bool> mute_{false};
    std::atomic<bool> held_{false};
    std::atomic<int> playingEffects_{0};
    std::atomic<bool> musicPlaying_{false};

    // Audio thread only.
    std::array<Voice, kMaxEffectVoices> voices_{};
    Voice musicVoice_;
    float musicGainNow_ = 0;
    float effectsGainNow_ = 0;
    bool gainsPrimed_ = false;
};

} // namespace mk
