#pragma once
#include <functional>
#include <memory>
#include <string>

namespace mk {

class World;

// What a scene needs that can be made off the main thread (a level file read and checked).
struct SceneData {
    virtual ~SceneData() = default;
};

struct PreparedScene {
    std::unique_ptr<SceneData> data;  // may be null when the scene needs nothing
    std::string error;                // non-empty: the scene cannot be loaded
};

// One entry of the scene list: index 0 the menu, then one per level file.
struct SceneDefinition {
    std::string name;
    // Runs on a worker thread for LoadSceneAsync (on the main thread for LoadScene); must not
    // touch the World.
    std::function<PreparedScene()> prepare;
    // Builds the scene's objects on the main thread; the World activates them afterwards.
    std::function<void(World&, const SceneData*)> build;
};

struct Scene {
    int buildIndex = -1;
};

// Progress of a LoadSceneAsync; isDone turns true once the new scene is active.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    std::string error;
};

class SceneManager {
public:
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    // Takes place at the end of this frame (frame step 10).
    static void LoadScene(int buildIndex);
    // Prepares the scene on a worker thread; the switch takes place in frame step 10 once ready.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
};

} // namespace mk
