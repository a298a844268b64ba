#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// Starts a level: draws the opponents, presents the three runners of the coming race on the
// loading panel while a bar fills, and only then loads the level scene in the background. The
// panel and its models go with the scene they belong to.
class LevelLoader : public Component {
public:
    WidgetRef<GameObject> PanelLoadder{"PanelLoadder"};
    WidgetRef<Transform> slot1{"slot1"};
    WidgetRef<Transform> slot2{"slot2"};
    WidgetRef<Transform> slot3{"slot3"};
    WidgetRef<Text> name1{"name1"};
    WidgetRef<Text> name2{"name2"};
    WidgetRef<Text> name3{"name3"};
    WidgetRef<Slider> slider{"slider"};  // spans 0 to 1
    bool mansLoad = false;  // the third model is shown: the bar stops

    static constexpr float kTimeLoad = 1.2f;
    static constexpr float kBarTick = 0.1f;
    // Game seconds after the start of a load.
    static constexpr double kSecondModelAt = 0.5;
    static constexpr double kThirdModelAt = 1.0;
    static constexpr double kSceneLoadAt = 1.3;

    // Ignored while a load of this loader is under way.
    void LoadLevel(std::int32_t sceneIndex);
    void LoadLevelFragment(std::int32_t sceneIndex);
    void SpownMan(const ObjectTemplate* man, Ref<Transform> slot, Color colorArrow, bool layerUI,
                  Ref<Text> textName, const std::string& nametxt);

    bool IsLoading() const { return loadRoutines_ > 0; }
    bool IsBehaviour() const override { return false; }

private:
    struct LoadGuard;

    Coroutine SpownMans(std::int32_t sceneIndex, bool layerUI);
    Coroutine LoadingBarProgress(float timeLoad);
    Coroutine LoadAsynchronously(std::int32_t sceneIndex);

    int loadRoutines_ = 0;  // presentation and scene load routines alive
};

} // namespace mk
