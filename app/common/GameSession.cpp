#include "common/GameSession.h"

#include "assembly/KeptServices.h"
#include "platform/AdsSystem.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/DataFolderLock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Translation.h"
#include "replay/ReplayStore.h"
#include "services/SettingsController.h"

namespace mk {

GameSession::~GameSession() { Shutdown(); }

bool GameSession::Start(const SessionConfig& config, std::string& error) {
    dataDir_ = ResolveDataDir(config.dataDir);
    std::string dirError;
    if (!EnsureDirectory(dataDir_, &dirError)) {
        error = "cannot use the data folder " + dataDir_ + ": " + dirError;
        return false;
    }
    std::vector<std::string> levelFiles;
    if (!FindLevelFiles(config.levels, levelFiles, error)) return false;

    // Before the settings wake: they choose among the languages found here.
    if (Translation::Languages().size() == 1) {
        const std::string locale = DefaultLocaleDir();
        if (!locale.empty()) Translation::LoadFolder(locale);  // else English alone
    }
    world_ = std::make_unique<World>(config.seed);
    // Before anything is read: a second game must not load progress the first may still change.
    // A lock that cannot be had counts as taken: this game cannot know it is alone.
    std::string lockMessage;
    const DataFolderLock::State lock = lock_.Acquire(dataDir_, lockMessage);
    const bool ownsFolder = lock == DataFolderLock::State::Held;
    if (!ownsFolder) {
        notices_.push_back("The data folder " + dataDir_ +
                           (lock == DataFolderLock::State::Busy ? " is in use by " + lockMessage
                                                                 : " cannot be locked (" + lockMessage + ")") +
                           "; this game plays without saving progress.");
        Log::Error(notices_.back());
    } else {
        RemoveLeftoverTemporaries(dataDir_);
    }
    const bool writes = ownsFolder && !config.watchOnly;
    auto prefs = std::make_unique<PreferenceStore>(dataDir_ + "/prefs.json");
    prefs->Load();
    if (!writes) prefs->LeaveFileAlone();
    if (!prefs->Warning().empty()) notices_.push_back(prefs->Warning());
    world_->SetPreferences(std::move(prefs));
    Analytics::SetOutputFile(writes ? dataDir_ + "/analytics.jsonl" : std::string());
    Application::SetLaunchLinks(!config.headless);
    if (auto mode = ParseAdNetworkMode(config.adsMode)) world_->System<AdsSystem>().SetMode(*mode);

    GameObject* kept = AddKeptServices(*world_);
    if (!writes) kept->GetComponent<SettingsController>()->LeaveFileAlone();
    // Every race is kept as a replay, by the game that owns the folder.
    if (writes) AddReplayRecording(*world_, dataDir_ + "/" + ReplayStore::kFolderName);

    world_->SetSceneList(BuildSceneList(levelFiles));
    if (!world_->LoadSceneNow(0)) {
        error = "cannot build the menu scene";
        return false;
    }
    return true;
}

bool GameSession::Shutdown() {
    if (!world_) return true;
    PreferenceStore& prefs = world_->Preferences();
    prefs.SaveIfChanged();
    if (!prefs.IsDirty() || !prefs.WritesFile()) return true;
    if (!lostSaid_) Log::Error("The progress of this game could not be saved to " + prefs.FilePath() + "; it is lost");
    lostSaid_ = true;
    return false;
}

} // namespace mk
