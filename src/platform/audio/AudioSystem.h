#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/audio/AudioMixer.h"

namespace mk {

class World;

struct AudioOptions {
    // Headless runs say false: SDL's audio is never touched and every call stays silent.
    bool openDevice = true;
    int sampleRate = 48000;
    int bufferFrames = 1024;
    // The device opens in the frame's drawing step, after the window has shown its first frame
    // (opening one can take a tenth of a second where there is no sound card).
    bool openAfterFirstDraw = false;
};

// The game's sound output over SDL's default audio device: any number of sounds added once,
// effects played on top of each other and one looping music track, with master, music and
// effects volumes and a mute. Without a device (no sound card, a CI machine) it says so in one
// information line and every call does nothing; that is never an error.
class AudioSystem : public FrameSystem {
public:
    using SoundId = int;  // 0 is no sound

    // Silent: no device (what World::System<AudioSystem>() makes).
    explicit AudioSystem(World& world);
    AudioSystem(World& world, const AudioOptions& options);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Creates the system with `options` and adds it to `world`'s systems; a second call returns
    // the first system unchanged.
    static AudioSystem& Open(World& world, const AudioOptions& options);

    bool HasDevice() const;
    // SDL's name of the driver in use ("pulseaudio", "disk", …); empty without a device.
    const std::string& DriverName() const { return driver_; }
    // The rate sounds must be made at (that of the device, or the asked one when silent).
    int SampleRate() const { return mixer_.SampleRate(); }

    // Mono samples at SampleRate(); kept until the system goes. Empty data gives 0.
    SoundId AddSound(std::vector<float> samples);
    // A sound whose samples `make` computes on this system's own thread, in the order asked, so
    // start-up does not wait for them. Until they are made the sound plays silently (it still
    // counts in PlayCount) and music starts once its samples are there.
    SoundId AddSoundMadeBy(std::function<std::vector<float>()> make);
    // Waits for a sound still being made.
    std::size_t SoundFrames(SoundId id) const;

    void PlayEffect(SoundId id, float gain = 1);
    void PlayMusic(SoundId id);
    void StopMusic();
    SoundId CurrentMusic() const { return music_; }

    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
    void SetMusicVolume(float volume) { mixer_.SetMusicVolume(volume); }
    void SetEffectsVolume(float volume) { mixer_.SetEffectsVolume(volume); }
    void SetMute(bool mute) { mixer_.SetMute(mute); }
    // Held by the caller (an unseen window) or by the world's held game time: sound fades out
    // and stands still until both let go.
    void SetHeld(bool held);
    // Frame step 2, after every input: follows the world's held game time.
    void DeliverNotices(double realDeltaSeconds) override;
    // After the window's present: opens the device when asked to wait for the first frame.
    void Render() override;
    bool Held() const { return held_; }
    float MasterVolume() const { return mixer_.MasterVolume(); }
    float MusicVolume() const { return mixer_.MusicVolume(); }
    float EffectsVolume() const { return mixer_.EffectsVolume(); }
    bool Muted() const { return mixer_.Muted(); }

    // How often a sound was asked to play, device or not; for diagnostics and tests.
    int PlayCount(SoundId id) const;

private:
    struct Device;
    // Samples are written once, by the maker's thread when made there, then only read.
    struct Samples {
        std::vector<float> data;
        std::atomic<bool> ready{false};
    };
    struct Job {
        Samples* into;
        std::function<std::vector<float>()> make;
    };
    // The clip of a made sound; empty for one not made yet or no sound.
    AudioMixer::Clip ClipOf(SoundId id) const;
    void OpenDevice(const AudioOptions& options);
    void MakeSounds();
    void StartWaitingMusic();

    World& world_;
    bool heldByCaller_ = false;
    bool held_ = false;  // as the mixer was told last
    void ApplyHeld();
    AudioMixer mixer_;
    // Each sound's samples stay at their address for the mixer: the vectors are never resized.
    std::vector<std::unique_ptr<Samples>> sounds_;
    std::map<SoundId, int> playCounts_;
    SoundId music_ = 0;
    bool musicWaiting_ = false;  // asked for before its samples were made
    AudioOptions options_;
    bool deviceTried_ = false;
    std::string driver_;
    // The maker's thread and what it has still to make; it ends when nothing is left.
    mutable std::mutex jobsLock_;
    mutable std::condition_variable made_;
    std::deque<Job> jobs_;
    bool making_ = false;
    bool stopMaking_ = false;
    std::thread maker_;
    std::unique_ptr<Device> device_;  // last member: closed first, while the sounds still exist
};

} // namespace mk
