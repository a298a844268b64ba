/*
 * Plays sounds for a world by handing finished sample buffers to an AudioMixer, which an SDL audio
 * device drains from its own thread. A sound is given as samples or as a function that a
 * background thread runs; a release/acquire ready flag publishes the result to the main thread.
 * Music asked for before its samples or the device exist is remembered and retried, while effects
 * in that position are dropped. Without a device, plays are still counted but nothing is queued in
 * the mixer. Teardown closes the device before anything the callback reads goes away.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/World.h"

namespace mk {

// Owns whatever part of the SDL setup has succeeded so far, so an early return from OpenDevice
// undoes just that part.
struct AudioSystem::Device {
    SDL_AudioDeviceID id = 0;
    bool subsystem = false;

    ~Device() {
        // Closing waits for a running callback to return, so the mixer is free afterwards.
        if (id) SDL_CloseAudioDevice(id);
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

// SDL gives the length in bytes, and a stereo float frame takes 8 of them: 8192 bytes make 1024
// frames.
void Callback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

// Rates outside 8000..192000 fall back to 48000: 44100 is kept, 4000 is not.
int ValidRate(int rate) { return rate >= 8000 && rate <= 192000 ? rate : 48000; }

} // namespace

AudioSystem::AudioSystem(World& world) : AudioSystem(world, AudioOptions{false, 48000, 1024}) {}

AudioSystem::AudioSystem(World& world, const AudioOptions& options)
    : world_(world), mixer_(ValidRate(options.sampleRate)), options_(options) {
    if (!options.openDevice || options.openAfterFirstDraw) return;
    OpenDevice(options);
}

void AudioSystem::Render() {
    // The tried flag keeps a failed opening from being repeated, and logged, at every draw.
    if (!options_.openDevice || !options_.openAfterFirstDraw || deviceTried_) return;
    OpenDevice(options_);
    StartWaitingMusic();  // asked for while there was no device
}

void AudioSystem::OpenDevice(const AudioOptions& options) {
    deviceTried_ = true;

    auto device = std::make_unique<Device>();
    auto silent = [](const std::string& why) { Log::Info("no audio device: sound is off (" + why + ")"); };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silent(SDL_GetError());
        return;
    }
    device->subsystem = true;

    SDL_AudioSpec want{};
    want.freq = mixer_.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // The bounds also keep the count within the 16 bits of the samples field.
    const int frames = options.bufferFrames >= 64 && options.bufferFrames <= 16384 ? options.bufferFrames : 1024;
    want.samples = static_cast<Uint16>(frames);
    want.callback = Callback;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the sounds made at
    // SampleRate() play at their pitch everywhere.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id == 0) {
        silent(SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    device_ = std::move(device);
    // SDL opens devices paused, so the callback starts running only here.
    SDL_PauseAudioDevice(device_->id, 0);
    Log::Info("sound: " + driver_ + " at " + std::to_string(have.freq) + " Hz");
}

AudioSystem::~AudioSystem() {
    // First of all, so that no callback is still reading the mixer or the sample buffers when the
    // members are destroyed.
    device_.reset();
    {
        std::lock_guard<std::mutex> hold(jobsLock_);
        stopMaking_ = true;
    }
    // Joined with the lock released, since the maker needs it to finish. A sound being made is
    // completed; those still queued are dropped.
    if (maker_.joinable()) maker_.join();
}

AudioSystem& AudioSystem::Open(World& world, const AudioOptions& options) {
    // A world that already has an audio system keeps it, and the options passed here are then
    // ignored.
    if (AudioSystem* existing = world.FindSystem<AudioSystem>()) return *existing;
    return static_cast<AudioSystem&>(world.AddSystem(std::make_unique<AudioSystem>(world, options)));
}

bool AudioSystem::HasDevice() const { return device_ != nullptr; }

AudioSystem::SoundId AudioSystem::AddSound(std::vector<float> samples) {
    if (samples.empty()) return 0;
    auto made = std::make_unique<Samples>();
    made->data = std::move(samples);
    made->ready.store(true, std::memory_order_release);
    sounds_.push_back(std::move(made));
    // Ids are the index plus one, so the first sound is 1 and 0 can mean no sound.
    return static_cast<SoundId>(sounds_.size());
}

AudioSystem::SoundId AudioSystem::AddSoundMadeBy(std::function<std::vector<float>()> make) {
    if (!make) return 0;
    sounds_.push_back(std::make_unique<Samples>());
    // Each entry is allocated separately, so this pointer stays good when sounds_ grows while the
    // maker is still writing.
    Samples* into = sounds_.back().get();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    into->data = make();  // a page without threads makes it now
    into->ready.store(true, std::memory_order_release);
#else
    bool here = false;
    {
        std::lock_guard<std::mutex> hold(jobsLock_);
        jobs_.push_back({into, std::move(make)});
        if (!making_) {
            // Joining under the lock can't deadlock: making_ is cleared as the maker's last act
            // under that lock. The join is needed because assigning to a joinable std::thread
            // terminates the program.
            if (maker_.joinable()) maker_.join();  // it has left its loop: nothing was left to make
            making_ = true;
            try {
                maker_ = std::thread([this] { MakeSounds(); });
            } catch (const std::system_error&) {
                here = true;  // no thread to be had: made now, as a page without threads does
            }
        }
    }
    // Outside the block above because MakeSounds takes the same lock itself.
    if (here) MakeSounds();
#endif
    return static_cast<SoundId>(sounds_.size());
}

void AudioSystem::MakeSounds() {
    std::unique_lock<std::mutex> hold(jobsLock_);
    while (!jobs_.empty() && !stopMaking_) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while the samples are made, so sounds can be added meanwhile without waiting
        // for it.
        hold.unlock();
        job.into->data = job.make();
        hold.lock();
        // Set under the lock so that SoundFrames can't miss the wake-up between testing the flag
        // and going to sleep.
        job.into->ready.store(true, std::memory_order_release);
        made_.notify_all();
    }
    making_ = false;
    made_.notify_all();
}

AudioMixer::Clip AudioSystem::ClipOf(SoundId id) const {
    if (id <= 0 || static_cast<std::size_t>(id) > sounds_.size()) return {};
    const Samples& s = *sounds_[static_cast<std::size_t>(id) - 1];
    // The acquire pairs with the release after the data was written; until it is seen, the samples
    // must not be touched and the clip is empty.
    if (!s.ready.load(std::memory_order_acquire)) return {};
    return {s.data.data(), s.data.size()};
}

std::size_t AudioSystem::SoundFrames(SoundId id) const {
    if (id <= 0 || static_cast<std::size_t>(id) > sounds_.size()) return 0;
    const Samples& s = *sounds_[static_cast<std::size_t>(id) - 1];
    std::unique_lock<std::mutex> hold(jobsLock_);
    // Blocks until this sound is made, or until the maker has stopped and no more will come.
    made_.wait(hold, [&] { return s.ready.load(std::memory_order_acquire) || !making_; });
    return ClipOf(id).frames;
}

void AudioSystem::PlayEffect(SoundId id, float gain) {
    if (id <= 0 || static_cast<std::size_t>(id) > sounds_.size()) return;
    // Counted before the device and readiness checks, so the count tells what was asked for, not
    // what was heard.
    ++playCounts_[id];
    const AudioMixer::Clip clip = ClipOf(id);
    if (device_ && clip.samples) mixer_.PlayEffect(clip, gain);
}

void AudioSystem::PlayMusic(SoundId id) {
    // Asking for the track already chosen changes nothing, so it doesn't start over.
    if (id <= 0 || static_cast<std::size_t>(id) > sounds_.size() || id == music_) return;
    music_ = id;
    ++playCounts_[id];
    musicWaiting_ = true;
    StartWaitingMusic();
}

void AudioSystem::StartWaitingMusic() {
    if (!musicWaiting_ || !device_) return;
    const AudioMixer::Clip clip = ClipOf(music_);
    // Not made yet: the waiting flag stays set and DeliverNotices tries again.
    if (!clip.samples) return;
    musicWaiting_ = false;
    mixer_.PlayMusic(clip);
}

void AudioSystem::StopMusic() {
    if (music_ == 0) return;
    music_ = 0;
    musicWaiting_ = false;
    if (device_) mixer_.StopMusic();
}

int AudioSystem::PlayCount(SoundId id) const {
    auto it = playCounts_.find(id);
    return it == playCounts_.end() ? 0 : it->second;
}

void AudioSystem::SetHeld(bool held) {
    heldByCaller_ = held;
    ApplyHeld();
}

void AudioSystem::DeliverNotices(double /*realDeltaSeconds*/) {
    ApplyHeld();
    StartWaitingMusic();
}

void AudioSystem::ApplyHeld() {
    // Either reason is enough to hold, so a caller's release has no audible effect while the
    // world's game time is still held.
    held_ = heldByCaller_ || world_.GameTimeHeld();
    mixer_.SetHeld(held_);
}

} // namespace mk
