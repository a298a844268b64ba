#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"
#include "play/runner/RunnerRace.h"

namespace mk {

class AdMobScropt;
class Movement;

// The race manager of a level scene: places the three runners of the roster at the start point,
// ranks them by laps remaining after every finish-line crossing, knocks the last one out once
// the others are far enough ahead, and serves the level's own buttons. It also carries the
// level's tuning values, which each level scene may override; the runners read them through
// the race they run in.
class LevelManager : public RunnerRace {
public:
    Ref<AdMobScropt> admob;
    Ref<GameObject> train;  // tutorial overlay, optional

    // The level file this race is run on: its name and the SHA-256 of its bytes.
    std::string levelFile;
    std::string levelSha256;

    // Game clock rate of the level.
    float timeScale = 1;

    Ref<Transform> startPosPlayer1;
    WidgetRef<GameObject> textStart{"textStart"};  // start prompt

    // Difficulty factor on a bot's jump chance at a bot jump point.
    float indexComplexity = kDefaultIndexComplexity;
    // Every runner's lap counter starts here.
    std::int32_t laps = 3;
    // Knock-out threshold in laps remaining; lowered at each knock-out.
    std::int32_t maxLapsPlayer = 2;

    float deltaTime = 0;  // smoothed real frame time, seconds
    float fps = 0;
    WidgetRef<Text> pos1text{"pos1text"};
    WidgetRef<Text> pos2text{"pos2text"};
    WidgetRef<Text> pos3text{"pos3text"};
    WidgetRef<GameObject> btnSkipLevel{"btnSkipLevel"};  // shown only while a rewarded video is ready

    // Victory effect, created above the player runner when it wins.
    const ObjectTemplate* winExplosion = nullptr;

    Ref<GameObject> rewiewM;  // rate-us panel, optional
    std::vector<Ref<Movement>> movementsBot;  // every runner of the race, filled by the first ranking
    Ref<Movement> curMov;                     // the player runner
    // The race's one outcome: everything that needs to know reads it here.
    Outcome outcome = Outcome::Undecided;
    Ref<Movement> winner;  // whose last crossing decided the race; none when the player went out

    static constexpr const char* kStartPoseTag = "StartPose";
    static constexpr float kFrameTimeSmoothing = 0.1f;
    static constexpr float kSkipButtonPeriod = 1;
    static constexpr float kFpsProbeDelay = 10;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Bound to the level's controls.
    void StartGame();
    void JumpLevel();
    void ShowAdSkipLevel();
    void WinLevel();

    std::int32_t Laps() const override { return laps; }
    float BotJumpFactor() const override { return indexComplexity; }
    const ObjectTemplate* WinEffect() const override { return winExplosion; }
    bool Decided() const override { return outcome != Outcome::Undecided; }
    bool DecideRace(Outcome result, Movement* by) override;

    void SetPlayersOnStart();
    // Handler of "Finish" and "WinLevel".
    void FinishBot();
    // Handler of "LooseLevel".
    void LooseLevel();

    // Frame-rate probe: logs the smoothed rate 10 s after it is started. Nothing starts it.
    Coroutine ShowFPS();

private:
    void UpdatePositionsUI();
    void setsBotsLaps();
    void SetPlayerOnStart(const ObjectTemplate* maneken, Transform* pos, bool isBot, float zPos, Color colorName,
                          const std::string& nametxt);
    Coroutine SkipLevelBtnEnebled();
};

} // namespace mk
