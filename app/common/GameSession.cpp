#include "common/GameSession.h"

#include "assembly/KeptServices.h"
#include "platform/AdsSystem.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"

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

    world_ = std::make_unique<World>(config.seed);
    auto prefs = std::make_unique<PreferenceStore>(dataDir_ + "/prefs.json");
    prefs->Load();
    world_->SetPreferences(std::move(prefs));
    Analytics::SetOutputFile(dataDir_ + "/analytics.jsonl");
    Application::SetLaunchLinks(!config.headless);
    if (auto mode = ParseAdNetworkMode(config.adsMode)) world_->System<AdsSystem>().SetMode(*mode);

    AddKeptServices(*world_);

    world_->SetSceneList(BuildSceneList(levelFiles));
    if (!world_->LoadSceneNow(0)) {
        error = "cannot build the menu scene";
        return false;
    }
    return true;
}

void GameSession::Shutdown() {
    if (world_) world_->Preferences().SaveIfChanged();
}

} // namespace mk
