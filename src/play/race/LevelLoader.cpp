#include "play/race/LevelLoader.h"

#include <cmath>
#include <memory>

#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "play/race/PlayersLevel.h"
#include "play/race/RunnerColors.h"
#include "play/runner/Movement.h"
#include "play/track/PhysicsLayers.h"
#include "services/AnalyticsEvents.h"

namespace mk {

// Lives in the frame of a load routine: ending the routine, however it ends (done, failed,
// its object deactivated or destroyed), ends the load's claim on the loader.
struct LevelLoader::LoadGuard {
    explicit LoadGuard(LevelLoader& owner) : loader(&owner) { ++owner.loadRoutines_; }
    ~LoadGuard() {
        if (LevelLoader* owner = loader.get()) --owner->loadRoutines_;
    }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
    Ref<LevelLoader> loader;
};

namespace {
// The wait that ends `offset` game seconds after `begin`, never earlier. Measured from the start
// of the routine, not from the frame the last wait ended in, so frame rounding does not pile up
// over the bar's twelve ticks.
WaitForSeconds Until(double begin, double offset) {
    const double remaining = begin + offset - Time::Get().time;
    float seconds = static_cast<float>(remaining);
    if (static_cast<double>(seconds) < remaining) seconds = std::nextafter(seconds, INFINITY);
    return WaitForSeconds{seconds};
}
} // namespace

void LevelLoader::LoadLevel(std::int32_t sceneIndex) {
    // A second start would draw other opponents under the shown ones and load twice.
    if (IsLoading()) return;
    LoadLevelFragment(sceneIndex);
}

void LevelLoader::LoadLevelFragment(std::int32_t sceneIndex) {
    mansLoad = false;
    if (GameObject* panel = PanelLoadder.get()) panel->SetActive(true);
    if (PlayersLevel* roster = PlayersLevel::instance.get()) roster->GetPlayersForLevel();
    StartCoroutine(SpownMans(sceneIndex, true));
    StartCoroutine(LoadingBarProgress(kTimeLoad));
    AnalyticsEvents::LogLevelStart(sceneIndex);
}

Coroutine LevelLoader::SpownMans(std::int32_t sceneIndex, bool layerUI) {
    LoadGuard guard(*this);
    const double begin = Time::Get().time;
    // Each entry is read when its model appears.
    auto present = [&](int which, Ref<Transform> slot, Color color, Ref<Text> text) {
        PlayersLevel* roster = PlayersLevel::instance.get();
        if (!roster) return;
        const PlayersLevel::dataBot& entry =
            which == 0 ? roster->player : which == 1 ? roster->opponent1 : roster->opponent2;
        SpownMan(roster->GetManekenTemplate(entry.id), slot, color, layerUI, text, entry.name);
    };
    present(0, slot1, RunnerColors::kPlayer, name1);
    co_await Until(begin, kSecondModelAt);
    present(1, slot2, RunnerColors::kOpponent1, name2);
    co_await Until(begin, kThirdModelAt);
    present(2, slot3, RunnerColors::kOpponent2, name3);
    co_await Until(begin, kSceneLoadAt);
    mansLoad = true;
    StartCoroutine(LoadAsynchronously(sceneIndex));
}

void LevelLoader::SpownMan(const ObjectTemplate* man, Ref<Transform> slot, Color colorArrow, bool layerUI,
                           Ref<Text> textName, const std::string& nametxt) {
    Transform* parent = slot.get();
    GameObject* model = man && parent ? Instantiate(*man, parent) : nullptr;
    if (model) {
        if (layerUI) layers::SetDisplayLayer(*model, layers::kUiModels);
        if (Movement* runner = model->GetComponent<Movement>()) {
            runner->namePlayer = nametxt;
            runner->colorArrow = colorArrow;
            runner->isMenu = true;
        }
    }
    if (Text* text = textName.get()) {
        text->color = colorArrow;
        text->text = Movement::ShownName(nametxt);
    }
}

Coroutine LevelLoader::LoadingBarProgress(float timeLoad) {
    const double begin = Time::Get().time;
    const float step = kBarTick;
    float curTime = 0;
    const float curStep = step / timeLoad;
    for (int tick = 1; !mansLoad; ++tick) {
        if (Slider* bar = slider.get()) bar->value = curTime;
        curTime += curStep;
        co_await Until(begin, static_cast<double>(step) * tick);
    }
}

Coroutine LevelLoader::LoadAsynchronously(std::int32_t sceneIndex) {
    LoadGuard guard(*this);
    const std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneIndex);
    // A level that cannot be loaded has already been logged; waiting on it would hold the
    // loader forever.
    while (!operation->isDone && !operation->failed) co_await WaitForSeconds{1};
    // The start hid the menu behind the loading panel: a fresh menu scene is the way back.
    if (operation->failed) SceneManager::LoadScene(0);
}

} // namespace mk
