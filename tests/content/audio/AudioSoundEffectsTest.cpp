#include <gtest/gtest.h>

#include <string>

#include "assembly/KeptServices.h"
#include "support/TrackFixture.h"
#include "content/audio/SoundEffects.h"
#include "core/EventAggregator.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "play/runner/Movement.h"

using namespace mk;
using namespace mk::test;

namespace {

// A track with what the program keeps: the bus, a silent audio system and the sound component.
struct SoundTrack : Track {
    AudioSystem* audio = nullptr;
    SoundEffects* sounds = nullptr;

    explicit SoundTrack(bool withAudio = true) {
        Log::SetEchoToStderr(false);
        AddKeptServices(world, KeptServices::BusOnly);
        if (withAudio) audio = &AudioSystem::Open(world, AudioOptions{false, 48000, 1024});
        GameObject* kept = world.CreateObject("Sound");
        world.DontDestroyOnLoad(kept);
        sounds = kept->AddComponent<SoundEffects>();
    }
    ~SoundTrack() { Log::SetEchoToStderr(true); }

    int Count(Sound s) const { return audio->PlayCount(sounds->IdOf(s)); }

    // The player's runner, racing on its own: its runner component drives the controller.
    Movement* AddPlayer(Vector3 at) {
        Runner r = AddRunner(at);
        r.driver->enabledDrive = false;
        auto* m = r.object->AddComponent<Movement>();
        m->characterController2D = r.controller;
        m->namePlayer = "Hero";
        m->start = false;
        return m;
    }
};

} // namespace

TEST(AudioSoundEffects, TheRacesAnnouncementsAndTheButtonsSoundAndTheMusicRuns) {
    SoundTrack t;
    SoundEffects& s = *t.sounds;
    ASSERT_NE(s.MusicId(), 0);
    EXPECT_EQ(t.audio->CurrentMusic(), s.MusicId());
    for (int i = 0; i < Sounds::kCount; ++i) EXPECT_GT(t.audio->SoundFrames(s.IdOf(static_cast<Sound>(i))), 0u) << i;

    EventAggregator::TriggerEvent("RewardVideo");
    EventAggregator::TriggerEvent("RewardVideoSkin");
    EXPECT_EQ(t.Count(Sound::Coin), 2);
    s.PlayButton();
    EXPECT_EQ(t.Count(Sound::Button), 1);

    EventAggregator::TriggerEvent("StartGame");
    EXPECT_EQ(t.Count(Sound::Start), 1);
    // The race announces its outcome once; each announcement sounds.
    EventAggregator::TriggerEvent("WinLevel");
    EXPECT_EQ(t.Count(Sound::Win), 1);
    EXPECT_EQ(t.Count(Sound::Loss), 0);
    EventAggregator::TriggerEvent("StartGame");
    EventAggregator::TriggerEvent("LooseLevel");
    EXPECT_EQ(t.Count(Sound::Loss), 1);

    s.SetEnabled(false);
    EXPECT_EQ(t.audio->CurrentMusic(), 0);
    EventAggregator::TriggerEvent("RewardVideo");
    EXPECT_EQ(t.Count(Sound::Coin), 2);
    s.SetEnabled(true);
    EXPECT_EQ(t.audio->CurrentMusic(), s.MusicId());
    EXPECT_EQ(t.audio->PlayCount(s.MusicId()), 2);
}

TEST(AudioSoundEffects, WithoutAnAudioSystemNothingIsMadeOrPlayedUntilOneOpens) {
    SoundTrack t(false);
    Movement* player = t.AddPlayer(Vector3{0, kStandingHeight, 0});
    t.Ground(Vector2{0, -0.5f}, Vector2{40, 1});
    EventAggregator::TriggerEvent("StartGame");
    player->jumpMob = true;
    t.Step(10);
    EXPECT_FALSE(t.sounds->Ready());
    EXPECT_EQ(t.sounds->IdOf(Sound::Jump), 0);
    EXPECT_EQ(t.sounds->MusicId(), 0);

    // Sound that comes up later is found at the next frame, music first.
    AudioSystem& audio = AudioSystem::Open(t.world, AudioOptions{false, 48000, 1024});
    t.Step(1);
    EXPECT_NE(t.sounds->MusicId(), 0);
    EXPECT_EQ(audio.CurrentMusic(), t.sounds->MusicId());
}

// A real run: a tap on the ground, one in the air, a spring, water and a teleport, each heard once.
TEST(AudioSoundEffects, ThePlayersMovesOnARealTrackSoundOnceEach) {
    SoundTrack t;
    t.Ground(Vector2{60, -0.5f}, Vector2{130, 1});
    t.Spring(Vector2{30, 0.1f}, Vector2{1, 0.4f});
    t.Water(Vector2{72, 1}, Vector2{4, 2});
    t.TeleportPair(Vector2{90, 1.5f}, true, Vector2{105, 1.5f}, true);
    Movement* player = t.AddPlayer(Vector3{0, kStandingHeight, 0});
    CharacterController2D& c = *player->characterController2D;
    ASSERT_TRUE(t.StepUntil([&] { return c.m_Grounded; }, 50));

    player->jumpMob = true;
    ASSERT_TRUE(t.StepUntil([&] { return t.Count(Sound::Jump) == 1; }, 3));
    t.Step(10);
    ASSERT_FALSE(c.m_Grounded);
    player->jumpMob = true;
    ASSERT_TRUE(t.StepUntil([&] { return t.Count(Sound::MiniJump) == 1; }, 3));
    // Out of jumps in the air: a tap does nothing, and sounds like nothing.
    t.Step(5);
    player->jumpMob = true;
    t.Step(5);

    ASSERT_TRUE(t.StepUntil([&] { return player->transform().GetPosition().x > 120; }, 3000));
    EXPECT_EQ(t.Count(Sound::Jump), 1);
    EXPECT_EQ(t.Count(Sound::MiniJump), 1);
    EXPECT_EQ(t.Count(Sound::WallJump), 0);
    EXPECT_EQ(t.Count(Sound::Spring), 1);
    EXPECT_EQ(t.Count(Sound::Splash), 1);
    EXPECT_EQ(t.Count(Sound::Teleport), 1);
}

// Which jump Move makes, told by the controller's state at the tap; its sensing is held off so
// each state stays as set.
TEST(AudioSoundEffects, TheJumpSoundFollowsTheKindOfJump) {
    struct Row {
        const char* what;
        bool grounded, walled, sliding, water;
        int jumps;
        Sound expected;  // Count: no jump, no sound
    };
    const Row rows[] = {
        {"from the ground", true, false, false, false, 2, Sound::Jump},
        {"in the air", false, false, false, false, 1, Sound::MiniJump},
        {"last jump on a ledge", true, false, false, false, 1, Sound::MiniJump},
        {"off a wall", false, true, false, false, 1, Sound::WallJump},
        {"sliding down a wall", false, true, true, false, 0, Sound::WallJump},
        {"out of water", true, false, false, true, 2, Sound::Jump},
        {"none left", false, false, false, false, 0, Sound::Count},
    };
    SoundTrack t;
    Movement* player = t.AddPlayer(Vector3{0, 5, 0});
    CharacterController2D& c = *player->characterController2D;
    c.SetEnabled(false);
    player->gameObject().GetComponent<Rigidbody2D>()->gravityScale = 0;
    t.Step(2);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        c.m_Grounded = row.grounded;
        c.m_Walled = row.walled;
        c.m_WallSliding = row.sliding;
        c.m_Water = row.water;
        c.m_CountJumps = row.jumps;
        const Sound jumps[] = {Sound::Jump, Sound::MiniJump, Sound::WallJump};
        int before[3];
        for (int i = 0; i < 3; ++i) before[i] = t.Count(jumps[i]);
        player->jumpMob = true;
        t.Step(3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.Count(jumps[i]) - before[i], jumps[i] == row.expected ? 1 : 0) << Sounds::Name(jumps[i]);
    }
}
