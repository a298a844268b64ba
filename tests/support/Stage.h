#pragma once
// The main camera and the full-screen canvas a drawing test stands its objects in front of.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace mk::test {

// The camera the renderer draws through, at `position`, clearing to `background`.
inline Camera* MainCamera(World& world, Color background, Vector3 position = {}) {
    GameObject* object = world.CreateObject("Main Camera");
    object->tag = "MainCamera";
    object->transform().SetPosition(position);
    Camera* camera = object->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
}

// A canvas over the whole screen, for widgets.
inline GameObject* ScreenCanvas(World& world) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    return canvas;
}

} // namespace mk::test
