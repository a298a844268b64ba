#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

class AdMobScropt;
class LevelLoader;
class Movement;

// The menu side of the interface, one per scene (main menu and level scenes alike): progress
// shown in the menu, starting levels, the end-of-race panels and every rewarded video's payout.
class MenuManager : public Component {
public:
    WidgetRef<GameObject> reviewM{"reviewM"};  // rate-us panel
    float timeScale = 1.2f;         // applied on the first frame
    WidgetRef<GameObject> hand{"hand"};  // first-level hint
    WidgetRef<InputField> text_Name{"text_Name"};
    WidgetRef<Text> text_curLevel{"text_curLevel"};
    WidgetRef<Text> text_coins{"text_coins"};
    WidgetRef<GameObject> mainMenu{"mainMenu"};
    WidgetRef<GameObject> PanelMoney{"PanelMoney"};
    WidgetRef<GameObject> leadersMenu{"leadersMenu"};
    WidgetRef<GameObject> winMenu{"winMenu"};
    WidgetRef<GameObject> looseMenu{"looseMenu"};
    WidgetRef<GameObject> shopPanel{"shopPanel"};
    Ref<GameObject> btnAds1;
    WidgetRef<GameObject> btnAds2{"btnAds2"};  // the menu's video button: shown while a video is ready
    WidgetRef<GameObject> btnRewardX3{"btnRewardX3"};
    WidgetRef<GameObject> btnJump{"btnJump"};  // level scenes only
    WidgetRef<Text> finishPlayer1{"finishPlayer1"};
    WidgetRef<Text> finishPlayer2{"finishPlayer2"};
    WidgetRef<Text> finishPlayer3{"finishPlayer3"};
    WidgetRef<Text> curLevelWniText{"curLevelWniText"};
    WidgetRef<Text> curLevelLooseText{"curLevelLooseText"};
    WidgetRef<GameObject> winExplosion{"winExplosion"};
    WidgetRef<Text> rewardText{"rewardText"};
    WidgetRef<GameObject> btnAgain{"btnAgain"};
    WidgetRef<GameObject> btnNextLevelAds{"btnNextLevelAds"};
    WidgetRef<GameObject> btnNextLevel{"btnNextLevel"};
    WidgetRef<GameObject> panelPause{"panelPause"};
    std::vector<Ref<Movement>> manekens;  // runners of the scene
    std::string namePlayer;         // cache of NamePlayer
    int revardLevel = 50;           // coins for a won level
    WidgetRef<GameObject> btnRevardX3{"btnRevardX3"};
    const ObjectTemplate* prefabMan = nullptr;
    Ref<LevelLoader> levelLoader;
    Ref<AdMobScropt> adMobScript;
    WidgetRef<GameObject> developPanel{"developPanel"};
    WidgetRef<GameObject> panelNewSkin{"panelNewSkin"};  // says the special skin is won and worn

    static constexpr float kRewardedVideoCheckSeconds = 2;
    static constexpr float kEndOfRacePauseSeconds = 1.8f;
    static constexpr int kMenuVideoCoins = 100;
    static constexpr int kRewardSkin = 10;
    static constexpr int kRateLevel = 3;
    static constexpr int kReplayCoins = 10;  // a level already passed, won again

    // Progress properties, backed by the preference store.
    const std::string& GetNamePlayer();
    void SetNamePlayer(const std::string& value);
    int GetCurLevel() const;
    void SetCurLevel(int value);  // writes the store out at once
    int GetCoins() const;
    void SetCoins(int value);     // also refreshes text_coins

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Main menu and progression.
    void ChangedName();
    void StartLevel();
    // Loads `level` behind the loading panel, whatever the current level is (the level map,
    // the daily race); the caller has made the race's choice.
    void RaceLevel(int level);
    // The lose panel's again: the same race once more (a replay or the daily race too).
    void RetryLevel();
    void GoStartMenu();
    void OnLoadLevel();
    void OpenRate();
    void CloseRate();
    void OnClickRateUs();
    void OpenPanelMenu();
    // The back key (Escape, a phone's back button): presses the topmost back action shown, as
    // keys and pads do (UiFocus), so the panel opened last closes; with none it pauses a race
    // that is still undecided.
    void OnBackKey();
    // Coming back to the game: a race still undecided waits in the pause dialog.
    void OpenPauseIfRacing();
    void ShowRewardedVideo();
    void ShowAdSkipLevel();
    void AddCoin(int addCoin);
    void FirebaseLogEven(const std::string& eventF);

    // End of the race and rewards.
    void WinLevel();
    void LooseLevel();
    void RewardX3();
    void NextLevel();
    void NewSkin();
    void getRevardx3();
    void RewardVideoComplete();
    void RewardVideoCompleteSkin();
    void UpdateLeadersMenu();
    void CloseNewSkin();

    // Shop entry points.
    void OpenShop();
    void CloseShop();

private:
    Coroutine RewardedVideoEnter();
    Coroutine OpenWinMenu();
    Coroutine OpenLooseMenu();
    AdMobScropt* AdService();  // adMobScript, looked up again when missing
    // A race ends once: a second announcement must neither pay nor open a second panel.
    bool raceEnded_ = false;
    int racePay_ = -1;         // what this race's win paid; below 0: revardLevel
    int XThreeBonus() const;   // 2 x the win's pay, saturated
    int RacePay() const { return racePay_ < 0 ? revardLevel : racePay_; }
    void ShowTripledReward();
};

} // namespace mk
