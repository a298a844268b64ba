#pragma once
#include <cstdint>
#include <vector>

#include "platform/FrameSystem.h"

namespace mk {

class Camera;
class Canvas;
class ShapeRenderer;
class World;

// What there is to draw in one world: the enabled cameras, renderers and canvases on active
// objects, kept by their OnEnable/OnDisable so a frame does not search the scene.
class RenderRegistry : public FrameSystem {
public:
    explicit RenderRegistry(World&) {}
    static RenderRegistry& Of(World& world);
    static RenderRegistry* Find(World& world);

    std::vector<Camera*> cameras;
    std::vector<ShapeRenderer*> renderers;
    std::vector<Canvas*> canvases;
    // Bumped when canvases or parallax layers come and go, so cached ancestry is looked up again.
    std::uint64_t structureEpoch = 1;

    std::uint64_t NextSequence() { return nextSequence_++; }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

private:
    std::uint64_t nextSequence_ = 1;
};

} // namespace mk
