#include "play/menus/WinMenu.h"

#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "play/menus/MenuManager.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/World.h"
#include "core/RaceChoice.h"
#include "services/AdMobScropt.h"
#include "platform/Translation.h"

namespace mk {

void WinMenu::OnEnable() {
    if (MenuManager* menu = FindObjectOfType<MenuManager>()) {
        // The win has already raised the level; a level raced again is the scene's own.
        const int stage = RaceChoice::ThisRaceIsCurrent() ? SaturatingAdd(menu->GetCurLevel(), -1)
                                                          : SceneManager::GetActiveScene().buildIndex;
        if (textStage) textStage->text = Tr("STAGE %d", {std::to_string(stage)});
    }
    // The first showing comes before the first frame: look the service up now, so the offer is
    // right from the start.
    if (!adMob) adMob = FindObjectOfType<AdMobScropt>();
    RefreshNewSkin();
}

void WinMenu::Start() {
    adMob = FindObjectOfType<AdMobScropt>();
    if (Button* button = btnAdsWin.get()) button->interactable = VideoReady();
    StartCoroutine(checkAdsBtn());
}

void WinMenu::Update() { RefreshNewSkin(); }

Coroutine WinMenu::checkAdsBtn() {
    for (;;) {
        co_await WaitForSeconds{kAdsCheckSeconds};
        if (Button* button = btnAdsWin.get()) button->interactable = VideoReady();
    }
}

bool WinMenu::VideoReady() const {
    const AdMobScropt* ads = adMob.get();
    return ads && ads->RewardedVideoEnter();
}

bool WinMenu::NewSkinOffered() const {
    return PlayerPrefs::GetInt(PrefKeys::ManekenOwned(MenuManager::kRewardSkin), 0) != 1 &&
           PlayerPrefs::GetInt(PrefKeys::kAdsCount, 0) >= kMinAdsForNewSkin && VideoReady();
}

// Every frame, so the offer disappears as soon as the skin is won or the video is gone.
void WinMenu::RefreshNewSkin() {
    if (GameObject* button = btnNewSkin.get()) {
        const bool offered = NewSkinOffered();
        if (button->activeSelf() != offered) button->SetActive(offered);
    }
}

} // namespace mk
