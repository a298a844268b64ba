#include "content/audio/SoundEffects.h"

#include "core/EventAggregator.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "play/race/NextOutTracker.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/Movement.h"

namespace mk {

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(SoundEffects& self) {
    return {
        {BusEvents::kFinish, Listener::Of(&self, &SoundEffects::OnFinish)},
        {BusEvents::kWinLevel, Listener::Of(&self, &SoundEffects::OnWinLevel)},
        {BusEvents::kLooseLevel, Listener::Of(&self, &SoundEffects::OnLooseLevel)},
        {BusEvents::kRewardVideo, Listener::Of(&self, &SoundEffects::OnReward)},
        {BusEvents::kRewardVideoSkin, Listener::Of(&self, &SoundEffects::OnReward)},
        {BusEvents::kStartGame, Listener::Of(&self, &SoundEffects::OnStartGame)},
    };
}

} // namespace

void SoundEffects::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
    StartMusic();
}

// Also from the late step: the audio system may open after this component is enabled.
void SoundEffects::StartMusic() {
    if (musicStarted_ || !Ready()) return;
    audio_->PlayMusic(musicId_);
    musicStarted_ = true;
}

void SoundEffects::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
    if (musicStarted_ && Ready()) audio_->StopMusic();
    musicStarted_ = false;
}

bool SoundEffects::Ready() {
    World* world = World::Current();
    AudioSystem* audio = world ? world->FindSystem<AudioSystem>() : nullptr;
    if (!audio) return false;
    if (audio != audio_) {
        const int rate = audio->SampleRate();
        // Made on the audio system's thread, the short effects before the long music track.
        for (int i = 0; i < Sounds::kCount; ++i) {
            const auto sound = static_cast<Sound>(i);
            ids_[static_cast<std::size_t>(i)] = audio->AddSoundMadeBy([sound, rate] { return Sounds::Synthesise(sound, rate); });
        }
        musicId_ = audio->AddSoundMadeBy([rate] { return Sounds::SynthesiseMusic(rate); });
        audio_ = audio;
    }
    return true;
}

void SoundEffects::Play(Sound sound) {
    if (sound == Sound::Count || !Ready()) return;
    audio_->PlayEffect(ids_[static_cast<std::size_t>(sound)]);
}

void SoundEffects::PlayButton() { Play(Sound::Button); }

Movement* SoundEffects::PlayerRunner() {
    Movement* current = player_.get();
    if (current && !current->isBot && !current->isMenu) return current;
    player_ = nullptr;
    for (Movement* m : FindObjectsOfType<Movement>()) {
        if (m->isBot || m->isMenu) continue;
        player_ = m;
        // A new runner: what it is doing now is where it starts, not news.
        watch_ = {};
        if (const CharacterController2D* c = m->characterController2D.get())
            watch_ = {c->m_Water, c->porting, c->m_Spring, m->laps};
        pendingJump_ = false;
        return m;
    }
    return nullptr;
}

void SoundEffects::WatchRunner(const Movement& runner, const CharacterController2D& controller) {
    if (!runner.start && runner.Racing()) {
        if (controller.m_Spring && !watch_.spring) Play(Sound::Spring);
        if (controller.m_Water && !watch_.water) Play(Sound::Splash);
        if (watch_.porting && !controller.porting) Play(Sound::Teleport);
    }
    watch_.spring = controller.m_Spring;
    watch_.water = controller.m_Water;
    watch_.porting = controller.porting;
}

// Every physics step leaves its sensing in the flags until the next one, so looking once a
// step sees each step's state, whichever of the two components runs first.
void SoundEffects::FixedUpdate() {
    Movement* runner = PlayerRunner();
    const CharacterController2D* controller = runner ? runner->characterController2D.get() : nullptr;
    if (controller) WatchRunner(*runner, *controller);
}

Sound SoundEffects::JumpKind(const CharacterController2D& c) const {
    if (!c.m_Grounded && (c.m_Walled || c.m_WallSliding)) return Sound::WallJump;
    if (c.m_Water) return Sound::Jump;  // a jump out of water is always a full one
    if (!c.m_Grounded || c.m_CountJumps == 1) return Sound::MiniJump;
    return Sound::Jump;
}

// A jump request waits in the runner from its frame step to the next physics step; by the late
// step it is always in view, and gone once the physics step has carried it out.
void SoundEffects::LateUpdate() {
    StartMusic();
    if (Movement* runner = PlayerRunner()) {
        const CharacterController2D* c = runner->characterController2D.get();
        if (pendingJump_ && !runner->jump) {
            pendingJump_ = false;
            if (runner->Racing()) Play(pendingKind_);
        }
        // Move only jumps with a jump left; these holds hand out one during the step itself.
        const bool available = c && (c->m_CountJumps >= 1 || c->m_Grounded || c->m_Walled || c->m_WallSliding ||
                                     c->m_Swing || c->m_Rope || c->m_Sling);
        if (runner->jump && !pendingJump_ && available) {
            pendingJump_ = true;
            pendingKind_ = JumpKind(*c);
        }
        watch_.laps = runner->laps;
    }

    NextOutTracker* tracker = tracker_.get();
    if (!tracker) {
        tracker = FindObjectOfType<NextOutTracker>();
        tracker_ = tracker;
        if (tracker) knockOutsHeard_ = tracker->knockOuts;
    }
    if (tracker && tracker->knockOuts > knockOutsHeard_) {
        knockOutsHeard_ = tracker->knockOuts;
        Play(Sound::KnockOut);
    }
}

void SoundEffects::OnFinish() {
    Movement* runner = PlayerRunner();
    if (!runner) return;
    // Only the player's own crossings ring; the last one is the win's to sound.
    if (runner->laps < watch_.laps && runner->laps > 0) Play(Sound::Lap);
    watch_.laps = runner->laps;
}

// The race announces its outcome once.
void SoundEffects::OnWinLevel() { Play(Sound::Win); }

void SoundEffects::OnLooseLevel() { Play(Sound::Loss); }

void SoundEffects::OnReward() { Play(Sound::Coin); }

void SoundEffects::OnStartGame() { Play(Sound::Start); }

} // namespace mk
