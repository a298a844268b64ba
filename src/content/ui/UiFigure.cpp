/*
 * Builds a display model from a skin, sets it on its parent's origin and optionally starts a
 * dance.
 */
#include "content/ui/UiFigure.h"

#include "content/maneken/ManekenModel.h"
#include "content/maneken/Skins.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/render/ShapeRenderer.h"

namespace mk::ui {

GameObject* BuildFigure(World& world, GameObject* parent, int skinId, int dance, float scale) {
    const SkinInfo* skin = Skins::Find(skinId);
    // An unknown id falls back to the free skin; if that is not found either, the caller gets
    // null.
    if (!skin) skin = Skins::Find(Skins::kFreeSkin);
    if (!skin) return nullptr;
    GameObject* model = BuildManekenModel(world, parent ? &parent->transform() : nullptr, skin->look);
    // The model's origin is its centre; its soles are 0.9 below.
    model->transform().SetLocalPosition(Vector3{0, -maneken::kSoleY * scale, 0});
    model->transform().SetLocalScale(Vector3{scale, scale, 1});
    if (auto* renderer = model->GetComponent<ShapeRenderer>()) renderer->SetEnabled(true);
    // A negative dance leaves the animator's parameters untouched.
    if (auto* animator = model->GetComponent<Animator>(); animator && dance >= 0) {
        animator->SetInteger("IdAnimation", dance);
        animator->SetBool("Win", true);
    }
    return model;
}

} // namespace mk::ui
