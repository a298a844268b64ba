/*
 * Assembles a runner in two stages. The first makes the root object with its rigid body,
 * colliders, controller, probes and dust, and can be used alone. The second calls it, hangs the
 * mannequin model under the same root, adds Movement and links the pieces both ways: Movement gets
 * the renderer, animator and controller, then the model's animator and rig get Movement.
 */
#include "content/maneken/RunnerTemplate.h"

#include "content/fx/DustTrail.h"
#include "content/fx/Effects.h"
#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/ManekenModel.h"
#include "content/maneken/ManekenRig.h"
#include "play/track/PhysicsLayers.h"
#include "content/maneken/Skins.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ShapeRenderer.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/ManAnimator.h"
#include "play/runner/Movement.h"

namespace mk {
namespace {

// The probe is an empty child object, so its position follows the runner's transform.
Ref<Transform> Probe(World& world, const char* name, Transform* runner, Vector3 at) {
    GameObject* probe = world.CreateObject(name, runner);
    probe->SetLayer(layers::kRunner);
    probe->transform().SetLocalPosition(at);
    return Ref<Transform>(&probe->transform());
}

} // namespace

CharacterController2D* BuildRunnerBody(World& world, const std::string& name) {
    layers::ApplyCollisionMatrix();
    GameObject* root = world.CreateObject(name);
    root->SetLayer(layers::kRunner);
    Transform* self = &root->transform();

    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Dynamic;
    // Without this, contacts could tip the dynamic body over, while the probes are placed for an
    // upright runner.
    rb->freezeRotation = true;
    auto* box = root->AddComponent<BoxCollider2D>();
    box->size = runnerBody::kBoxSize;
    box->offset = runnerBody::kBoxOffset;
    box->friction = 0;
    // The circle's lowest point is -0.63 - 0.27 = -0.9, level with the soles, while the box ends
    // at 0.05 - 0.85 = -0.8, so on flat ground the circle alone touches.
    auto* foot = root->AddComponent<CircleCollider2D>();
    foot->radius = runnerBody::kFootRadius;
    foot->offset = runnerBody::kFootOffset;
    foot->friction = 0;

    auto* controller = root->AddComponent<CharacterController2D>();
    controller->m_AirControl = true;
    controller->m_WhatIsGround = layers::kGroundMask;
    controller->m_WhatIsRope = layers::kRopeMask;
    controller->m_WhatIsRopePart = layers::kRopeMask;
    controller->m_WhatIsSling = layers::kSlingMask;
    controller->m_WhatIsStairHorizontal = layers::kStairHorizontalMask;
    controller->m_WhatIsWall = layers::kWallMask;
    controller->m_WhatIsWater = layers::kWaterMask;
    controller->m_WhatIsHill = layers::kHillMask;
    controller->m_WhatIsSwing = layers::kSwingMask;
    controller->m_WhatIsTeleport = layers::kTeleportMask;
    controller->m_WhatIsSpring = layers::kSpringMask;
    controller->m_GroundCheck = Probe(world, "m_GroundCheck", self, runnerBody::kGroundCheck);
    controller->m_CeilingCheck = Probe(world, "m_CeilingCheck", self, runnerBody::kCeilingCheck);
    controller->m_BodyCheck = Probe(world, "m_BodyCheck", self, runnerBody::kBodyCheck);
    controller->m_CeilingWall = Probe(world, "m_CeilingWall", self, runnerBody::kWallCheck);

    GameObject* dust = effects::BuildDust(world, self, runnerBody::kDust);
    controller->goSmoke = dust;
    const Ref<DustTrail> trail = dust->GetComponent<DustTrail>();
    // The listener keeps a Ref and checks it at each landing, so a landing without the dust trail
    // does nothing.
    controller->OnLandEvent.AddListener([trail] {
        if (DustTrail* t = trail.get()) t->Burst();
    });
    return controller;
}

GameObject* BuildRunner(World& world, const SkinInfo& skin) {
    CharacterController2D* controller = BuildRunnerBody(world, "maneken" + std::to_string(skin.id));
    GameObject* root = &controller->gameObject();
    Transform* self = &root->transform();

    GameObject* model = BuildManekenModel(world, self, skin.look);
    // Joint paths start below this object, so renaming it leaves the animation tracks' paths
    // intact.
    model->name = "body";
    auto* renderer = model->GetComponent<ShapeRenderer>();
    auto* animator = model->GetComponent<Animator>();

    auto* runner = root->AddComponent<Movement>();
    runner->m_WhatIsJump = layers::kBotJumpMask;
    runner->skin = renderer;
    runner->characterController2D = controller;
    runner->animator = animator;
    runner->body = model;
    runner->clipJump = manekenClips::Flip().get();
    runner->arrowPlayer = &effects::NameTag();
    runner->price = skin.price;
    runner->photo = skin.photo;

    model->GetComponent<ManAnimator>()->movement = runner;
    // The rig reads its runner in Start to pick the sorting order; with none set, Start leaves the
    // renderer's order as it was.
    model->GetComponent<ManekenRig>()->runner = runner;
    return root;
}

} // namespace mk
