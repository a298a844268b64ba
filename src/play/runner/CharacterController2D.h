#pragma once
#include <cstdint>
#include <vector>

#include "play/runner/Tuning.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/OverlapRegion.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SliderJoint2D.h"
#include "play/runner/SceneEvent.h"
#include "play/track/TrackMarkers.h"

namespace mk {

class PhysicsWorld2D;

// The motion body of a runner: senses the track around four probe points every physics step,
// turns the runner's input into velocity and placements (Move), mirrors the model and
// teleports. The runner component and the camera read its flags.
class CharacterController2D : public Component {
public:
    using BoolEvent = SceneEvent<bool>;

    // ---- tuning and scene data (set by the runner's template) ----
    float m_JumpForce = tuning::kJumpForce;
    float m_MiniJumpForce = tuning::kJumpForce;
    float m_CrouchSpeed = 0.36f;
    float m_MovementSmoothing = 0.05f;
    bool m_AirControl = false;
    LayerMask m_WhatIsGround;
    LayerMask m_WhatIsRope;
    LayerMask m_WhatIsRopePart;  // configuration slot only
    LayerMask m_WhatIsSling;
    LayerMask m_WhatIsStairHorizontal;
    bool m_StairHorizontalLiving = false;
    LayerMask m_WhatIsWall;
    LayerMask m_WhatIsWater;
    LayerMask m_WhatIsHill;
    LayerMask m_WhatIsSwing;
    LayerMask m_WhatIsTeleport;  // configuration slot only: teleports go by layer number
    LayerMask m_WhatIsSpring;
    Ref<Transform> m_GroundCheck;   // at the feet
    Ref<Transform> m_CeilingCheck;  // above the head
    Ref<Transform> m_BodyCheck;     // at the body
    Ref<Transform> m_CeilingWall;   // wall contact
    float m_maxWallSlideVelocity = 0;  // configuration slot only: a wall slide has no cap
    Ref<Collider2D> m_CrouchDisableCollider;

    // ---- state ----
    std::int32_t m_CountJumps = 2;  // jumps the runner may still start; may drop below 0
    Ref<GameObject> goSmoke;
    bool m_Rope = false;
    bool m_RopePart = false;
    bool m_MiniJump = false;
    Ref<Transform> transformRope;   // the rope or horizontal stair the runner is on
    Ref<Transform> transformSwing;  // the swing the runner hangs from
    bool m_RopeLiving = false;
    bool m_SwingLiving = false;
    bool m_SlingLiving = false;
    bool m_Grounded = false;
    bool m_Walled = false;
    bool m_Water = false;
    bool m_StairHorizontal = false;
    bool m_Sling = false;
    bool m_Swing = false;
    bool m_Spring = false;
    float m_SwingX = 0;
    bool m_WallSliding = false;
    bool m_Hill = false;
    Ref<Rigidbody2D> m_Rigidbody2D;
    bool m_FacingRight = true;
    Vector3 m_Velocity{};  // rate state of the velocity smoothing
    Ref<SliderJoint2D> slider;
    Ref<Sling> scriptSling;
    bool porting = true;   // teleports armed
    float ropeVec = 0;     // +1 climbing a rope marked up, -1 on another rope, 0 off ropes
    float deltaCelling = 0;
    Vector3 oldPose{};
    bool right = true;     // run direction
    SceneEvent<> OnLandEvent;
    BoolEvent OnCrouchEvent;
    bool m_wasCrouching = false;

    static constexpr float k_GroundedRadius = 0.1f;
    static constexpr float k_CeilingRadius = 0.4f;
    static constexpr float m_rasContact = 0.15f;  // declared for the templates, unused
    static constexpr float k_HillRadius = 0.5f;
    static constexpr float k_SpringRadius = 0.1f;
    static constexpr float k_UnstickForce = 100;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;  // surface sensing
    void Update() override;       // dust effect
    void OnTriggerEnter2D(Collider2D& other) override;

    // Drives the runner for one physics step.
    void Move(float move, bool crouch, bool jump);

    // Physics2D::OverlapCircle from the neighbourhood this step's probes share: for other
    // sensing of the same runner near its probe points.
    Collider2D* OverlapNearby(Vector2 point, float radius, LayerMask mask);

private:
    // The sensing steps of FixedUpdate, in its order.
    void SenseGround(bool wasGrounded);
    void Unstick(bool wasGrounded);
    void SenseSling();
    void SenseStair();
    void SenseHill();
    void SenseSwing();

    // The steps of Move. HoldRope: true when the runner grabs a rope in this step.
    bool HoldRope();
    void Steer(float move, bool crouch, bool jumping);
    float Crouch(float move, bool crouch);
    Vector2 TargetVelocity(float move, bool jumping);
    void Jump();

    void Flip();
    Coroutine Teleporting();

    // Let go of a swing or a rope (a jump or the end of a rope).
    void LetGo();
    void PlaceOnSling();

    // The probes of one step look at one neighbourhood: the broad phase is asked once for it.
    void ExpectProbes();
    PhysicsWorld2D& Physics();
    Collider2D* Probe(const Ref<Transform>& point, float radius, LayerMask mask);
    // Into `out`, replacing what it held.
    void ProbeAll(const Ref<Transform>& point, float radius, LayerMask mask, std::vector<Collider2D*>& out);
    Vector3 ProbePosition(const Ref<Transform>& point) const;
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Moves the runner; a non-finite position never reaches the physics world.
    void Place(Vector3 position);

    PhysicsWorld2D* physics_ = nullptr;
    OverlapRegion around_;
    std::vector<Collider2D*> grounds_;
};

} // namespace mk
