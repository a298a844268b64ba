/*
 * Turns queued play commands and volume settings into stereo samples, one block per Mix call.
 * Plays and stops are appended under queueMutex_; Mix first swaps that queue out and starts its
 * voices, then goes frame by frame, gliding the gains and summing the voices. Volumes, mute and
 * hold skip the queue: they are atomics that Mix reads once per block.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace mk {

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    queue_.reserve(64);
    taken_.reserve(64);
}

float AudioMixer::Clamp01(float v) {
    if (!(v > 0)) return 0;  // also a NaN
    return v > 1 ? 1 : v;
}

void AudioMixer::PlayEffect(Clip clip, float gain) {
    // Mix reads a sample before it compares the position with the length, so an empty clip must
    // not become a voice.
    if (!clip.samples || clip.frames == 0) return;
    std::lock_guard lock(queueMutex_);
    queue_.push_back({Kind::Effect, clip, Clamp01(gain)});
}

void AudioMixer::PlayMusic(Clip clip) {
    if (!clip.samples || clip.frames == 0) return;
    std::lock_guard lock(queueMutex_);
    queue_.push_back({Kind::Music, clip, 1});
}

void AudioMixer::StopMusic() {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({Kind::StopMusic, {}, 0});
}

void AudioMixer::SetMasterVolume(float volume) { master_.store(Clamp01(volume)); }
void AudioMixer::SetMusicVolume(float volume) { music_.store(Clamp01(volume)); }
void AudioMixer::SetEffectsVolume(float volume) { effects_.store(Clamp01(volume)); }
void AudioMixer::SetMute(bool mute) { mute_.store(mute); }
void AudioMixer::SetHeld(bool held) { held_.store(held); }

void AudioMixer::TakeCommands() {
    {
        // Never wait on the audio thread: if the main thread holds the queue, take it next block.
        std::unique_lock lock(queueMutex_, std::try_to_lock);
        if (!lock.owns_lock() || queue_.empty()) return;
        // The swap hands the main thread the emptied vector with its capacity, and the lock is
        // gone before any command is started.
        taken_.swap(queue_);
    }
    // Queue order matters: a stop followed by a play within one block leaves the new track
    // playing.
    for (const Command& c : taken_) Start(c);
    taken_.clear();
}

void AudioMixer::Start(const Command& command) {
    switch (command.kind) {
    case Kind::StopMusic:
        musicVoice_.active = false;
        return;
    case Kind::Music:
        musicVoice_ = {command.clip, 0, 1, true};
        return;
    case Kind::Effect: {
        Voice* slot = nullptr;
        for (Voice& v : voices_)
            if (!v.active) {
                slot = &v;
                break;
            }
        if (!slot) {
            // Every voice busy: the one with the least left to play gives way.
            slot = &voices_[0];
            // Compares frames left: a voice with 100 to go is replaced before one with 4000. On a
            // tie the earlier slot is taken.
            for (Voice& v : voices_)
                if (v.clip.frames - v.position < slot->clip.frames - slot->position) slot = &v;
        }
        *slot = {command.clip, 0, command.gain, true};
        return;
    }
    }
}

float AudioMixer::Glide(float current, float target) const {
    // At 48000 Hz a step is 1/480, so a full swing takes 480 frames. The min and max land exactly
    // on the target, which Mix needs for its test against 0.
    const float step = static_cast<float>(1.0 / (kVolumeGlideSeconds * sampleRate_));
    if (current < target) return std::min(target, current + step);
    return std::max(target, current - step);
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    TakeCommands();

    const bool held = held_.load();
    const bool mute = mute_.load() || held;
    const float master = Loudness(master_.load());
    const float musicTarget = mute ? 0 : master * Loudness(music_.load());
    const float effectsTarget = mute ? 0 : master * Loudness(effects_.load());
    // The first block starts at its targets; gliding up from 0 would fade in the opening sound.
    if (!gainsPrimed_) {
        musicGainNow_ = musicTarget;
        effectsGainNow_ = effectsTarget;
        gainsPrimed_ = true;
    }

    for (int i = 0; i < frames; ++i) {
        musicGainNow_ = Glide(musicGainNow_, musicTarget);
        effectsGainNow_ = Glide(effectsGainNow_, effectsTarget);
        // Mute alone does not get here, so muted voices keep advancing while held ones keep their
        // positions.
        if (held && musicGainNow_ == 0 && effectsGainNow_ == 0) {
            // Faded out: stand still rather than play on unheard.
            std::fill(out + 2 * i, out + 2 * frames, 0.f);
            break;
        }

        float effects = 0;
        for (Voice& v : voices_) {
            if (!v.active) continue;
            effects += v.clip.samples[v.position] * v.gain;
            if (++v.position >= v.clip.frames) v.active = false;
        }
        float music = 0;
        if (musicVoice_.active) {
            music = musicVoice_.clip.samples[musicVoice_.position];
            if (++musicVoice_.position >= musicVoice_.clip.frames) musicVoice_.position = 0;
        }
        // Voices add up, so three at 0.5 reach 1.5 and are cut to 1.
        const float mixed = std::clamp(music * musicGainNow_ + effects * effectsGainNow_, -1.f, 1.f);
        out[2 * i] = mixed;
        out[2 * i + 1] = mixed;
    }

    int playing = 0;
    for (const Voice& v : voices_) playing += v.active;
    playingEffects_.store(playing);
    musicPlaying_.store(musicVoice_.active);
}

} // namespace mk
