/*
 * Senses what the runner touches once per physics step and leaves the answers in flags that Move
 * acts on. FixedUpdate prepares a region shared by the probes, runs the sensing steps in a fixed
 * order and finally stores the position for the next step's stuck test. The Living flags mark a
 * hold the runner has let go of; they keep it from taking effect again until its probe loses
 * contact. Teleports come in separately through trigger contact and stay disarmed for a second
 * after use.
 */
#include "play/runner/CharacterController2D.h"

#include <cmath>

#include <algorithm>

#include "platform/World.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "play/track/TrackMarkers.h"

namespace mk {

void CharacterController2D::Awake() {
    slider = gameObject().GetComponent<SliderJoint2D>();
    m_Rigidbody2D = gameObject().GetComponent<Rigidbody2D>();
}

void CharacterController2D::Start() {
    // Height of the ceiling probe above the runner's origin, measured once. Move subtracts it to
    // hang the runner by that probe: a swing at y 5 with a height of 1.2 puts the origin at 3.8.
    // Without a probe point it is 0.
    deltaCelling = ProbePosition(m_CeilingCheck).y - transform().GetPosition().y;
}

void CharacterController2D::FixedUpdate() {
    // Saved before the reset, since the landing event and the stuck test need the previous
    // contact. A jump made since then has already cleared it.
    const bool wasGrounded = m_Grounded;
    m_Spring = false;
    m_Grounded = false;

    m_FacingRight = transform().GetLocalScale().x >= 0;

    // Has to precede the probes below, which all search the region it sets.
    ExpectProbes();
    // The order settles the jump count when surfaces overlap: ground gives 2, a stair then lowers
    // it to 1, and a hill or spring after that to 0. The wall probe must also run before Unstick,
    // which reads its result.
    SenseGround(wasGrounded);
    m_Walled = Probe(m_CeilingWall, k_CeilingRadius, m_WhatIsWall) != nullptr;
    Unstick(wasGrounded);
    SenseSling();
    m_Water = Probe(m_BodyCheck, k_CeilingRadius, m_WhatIsWater) != nullptr;
    SenseStair();
    SenseHill();
    SenseSwing();
    if (Probe(m_GroundCheck, k_SpringRadius, m_WhatIsSpring)) {
        m_CountJumps = 0;
        m_Spring = true;
    }

    oldPose = transform().GetPosition();
}

void CharacterController2D::SenseGround(bool wasGrounded) {
    ProbeAll(m_GroundCheck, k_GroundedRadius, m_WhatIsGround, grounds_);
    for (Collider2D* ground : grounds_) {
        // The runner's own collider would otherwise count as ground if the mask includes its
        // layer.
        if (&ground->gameObject() == &gameObject()) continue;
        m_Grounded = true;
        m_CountJumps = 2;
        // Landing from a slide turns the runner away from the wall. The flag is cleared at once so
        // that a second ground collider in this loop does not turn it back.
        if (m_WallSliding) {
            m_WallSliding = false;
            right = !right;
        }
        // Once per collider touched on landing, as the template's listeners expect.
        if (!wasGrounded) OnLandEvent.Invoke();
    }
}

// A runner caught in mid-air (neither falling nor at a wall) gets nudged free.
void CharacterController2D::Unstick(bool wasGrounded) {
    const Vector3 position = transform().GetPosition();
    // Uses the contact from before this step, so a runner standing still on the ground gets no
    // push, while one that has only just touched down without moving still may.
    if (!m_Walled && !wasGrounded && (position - oldPose).SqrMagnitude() < kVectorEpsilonSqr && m_Rigidbody2D)
        m_Rigidbody2D->AddForce(Vector2{0, k_UnstickForce});
}

void CharacterController2D::SenseSling() {
    if (Collider2D* sling = Probe(m_CeilingCheck, k_CeilingRadius, m_WhatIsSling)) {
        if (!m_SlingLiving) {
            m_MiniJump = false;
            m_Sling = true;
            // A sling object without this component leaves the direction alone, and PlaceOnSling
            // then skips the placement.
            scriptSling = sling->gameObject().GetComponent<Sling>();
            if (scriptSling) right = scriptSling->right;
        }
    } else {
        m_SlingLiving = false;
        m_Sling = false;
    }
}

void CharacterController2D::SenseStair() {
    if (Collider2D* stair = Probe(m_CeilingCheck, k_CeilingRadius, m_WhatIsStairHorizontal)) {
        if (!m_StairHorizontalLiving) {
            m_MiniJump = false;
            m_CountJumps = 1;
            m_StairHorizontal = true;
            // Shared with ropes: HoldRope overwrites it when a rope touches the body.
            transformRope = &stair->transform();
        }
    } else {
        m_StairHorizontalLiving = false;
        m_StairHorizontal = false;
    }
}

void CharacterController2D::SenseHill() {
    if (Collider2D* hill = Probe(m_GroundCheck, k_HillRadius, m_WhatIsHill)) {
        m_Hill = true;
        m_CountJumps = 0;
        // The sign of the hill's x scale picks the direction: positive means left, zero or
        // negative means right.
        right = hill->transform().GetLocalScale().x <= 0;
    } else {
        m_Hill = false;
    }
}

void CharacterController2D::SenseSwing() {
    if (Collider2D* swing = Probe(m_CeilingCheck, k_CeilingRadius, m_WhatIsSwing)) {
        // The transform is taken on first contact only, so a neighbouring swing cannot replace it
        // until the probe has been free for a step.
        if (!m_Swing) {
            m_Swing = true;
            transformSwing = &swing->transform();
        }
        // A swing without a parent breaks the level data; its blend value is left alone.
        const Transform* pivot = transformSwing ? transformSwing->GetParent() : nullptr;
        if (pivot) {
            float angle = pivot->GetRotationZ();
            // Angles above 50 wrap to negative ones. For example 330 becomes -30 and gives about
            // 0.17; a runner heading left gets the mirrored 0.83.
            if (angle > 50) angle -= 360;
            m_SwingX = angle / 90 + 0.5f;
            if (!right) m_SwingX = std::fabs(m_SwingX - 1);
        }
    } else {
        m_Swing = false;
        m_SwingLiving = false;
    }
}

void CharacterController2D::Update() {
    if (!goSmoke) return;
    const bool dust = m_Grounded && Velocity().SqrMagnitude() >= kVectorEpsilonSqr;
    if (goSmoke->activeSelf() != dust) goSmoke->SetActive(dust);
}

void CharacterController2D::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().GetLayer() != Teleport::kLayer || !porting) return;
    // A teleport without an exit breaks the level data; the contact is ignored.
    Teleport* entry = other.gameObject().GetComponent<Teleport>();
    if (!entry || !entry->exit) return;
    Teleport& exit = *entry->exit;

    // Disarmed before the move, so that arriving within the exit's own trigger does not send the
    // runner straight on.
    porting = false;
    StartCoroutine(Teleporting());
    right = exit.right;
    Place(exit.transform().GetPosition());
}

Coroutine CharacterController2D::Teleporting() {
    co_await WaitForSeconds{1.f};
    porting = true;
}

void CharacterController2D::Flip() {
    Vector3 scale = transform().GetLocalScale();
    // m_FacingRight keeps the old side until the next FixedUpdate reads it from this sign, so a
    // second Flip before then would undo the first.
    scale.x = -scale.x;
    transform().SetLocalScale(scale);
    if (goSmoke) goSmoke->transform().SetLocalScale(scale);
}

void CharacterController2D::ExpectProbes() {
    // The feet point serves the ground, hill and spring probes, so its box needs the largest of
    // their radii.
    constexpr float kFeetRadius = std::max({k_GroundedRadius, k_HillRadius, k_SpringRadius});
    const struct {
        const Ref<Transform>& point;
        float radius;
    } probes[] = {{m_GroundCheck, kFeetRadius}, {m_CeilingCheck, k_CeilingRadius}, {m_BodyCheck, k_CeilingRadius},
                  {m_CeilingWall, k_CeilingRadius}};
    bool any = false;
    Vector2 lower{}, upper{};
    for (const auto& probe : probes) {
        const Transform* t = probe.point.get();
        if (!t) continue;
        const Vector2 p = t->GetPosition().xy();
        const Vector2 lo{p.x - probe.radius, p.y - probe.radius}, hi{p.x + probe.radius, p.y + probe.radius};
        // The first point found seeds the box; starting from the zero vectors would stretch it to
        // the world origin. Feet at (2, 0) and a ceiling probe at (2, 2) give (1.5, -0.5) to (2.5,
        // 2.4).
        lower = any ? Vector2{std::min(lower.x, lo.x), std::min(lower.y, lo.y)} : lo;
        upper = any ? Vector2{std::max(upper.x, hi.x), std::max(upper.y, hi.y)} : hi;
        any = true;
    }
    if (any) around_.Expect(lower, upper);
}

PhysicsWorld2D& CharacterController2D::Physics() {
    if (!physics_) physics_ = &gameObject().world().System<PhysicsWorld2D>();
    return *physics_;
}

Collider2D* CharacterController2D::OverlapNearby(Vector2 point, float radius, LayerMask mask) {
    return Physics().OverlapCircle(point, radius, mask, around_);
}

Collider2D* CharacterController2D::Probe(const Ref<Transform>& point, float radius, LayerMask mask) {
    // A missing probe point counts as no contact.
    if (!point) return nullptr;
    return Physics().OverlapCircle(point->GetPosition().xy(), radius, mask, around_);
}

void CharacterController2D::ProbeAll(const Ref<Transform>& point, float radius, LayerMask mask,
                                     std::vector<Collider2D*>& out) {
    out.clear();
    if (!point) return;
    Physics().OverlapCircleAll(point->GetPosition().xy(), radius, mask, around_, out);
}

Vector3 CharacterController2D::ProbePosition(const Ref<Transform>& point) const {
    return point ? point->GetPosition() : transform().GetPosition();
}

Vector2 CharacterController2D::Velocity() const {
    return m_Rigidbody2D ? m_Rigidbody2D->GetVelocity() : Vector2{};
}

void CharacterController2D::SetVelocity(Vector2 velocity) {
    if (m_Rigidbody2D) m_Rigidbody2D->SetVelocity(velocity);
}

void CharacterController2D::Place(Vector3 position) {
    if (position.IsFinite()) transform().SetPosition(position);
}

} // namespace mk
