/*
 * Turns one step of input into velocity and placement, working from the flags that sensing left
 * behind. Move first settles slide, crouch and water, then ropes and letting go, then steering,
 * and only after that the jump, so the smoothing in Steer cannot dampen the new vertical speed in
 * the same step. A spring comes last and overrides that speed. The jump count ties the steps
 * together: surfaces set it, Jump spends it, and below 1 no jump starts.
 */
#include <cmath>
#include <limits>

#include "platform/Time.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/Program.h"
#include "play/runner/Tuning.h"
#include "play/track/TrackMarkers.h"

namespace mk {

namespace {

// Half the length of the vertical segment laid through the ceiling probe: at y 3 it runs from 2 to
// 4.
constexpr double kSlingProbeOffset = 1;

// Casting a double beyond float's range is undefined behaviour, so results are screened here
// before the cast; NaN and infinity fail too.
bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

} // namespace

void CharacterController2D::Move(float move, bool crouch, bool jump) {
    // A sliding runner does not steer and keeps one jump for the wall jump.
    if (!m_Walled) m_WallSliding = false;
    // A sling wins over a wall slide, so the input is not zeroed while riding one.
    if (m_Sling) {
        m_WallSliding = false;
    } else if (m_WallSliding) {
        m_CountJumps = 1;
        move = 0;
    }

    // No room to stand up.
    if (!crouch && Probe(m_CeilingCheck, k_CeilingRadius, m_WhatIsGround)) crouch = true;

    if (m_Water) move /= tuning::kWaterDivisor;

    // A jump begun in the air is a mini jump; Jump takes this back at a wall or in water.
    if (jump && !m_Grounded && m_CountJumps >= 1) m_MiniJump = true;

    // Grabbing a rope takes the whole step.
    if (HoldRope()) jump = false;
    const bool jumping = jump;
    // Done before steering, so the target velocity no longer follows the swing or rope. Leaving a
    // rope also sets the count to 1, which the jump check below then spends.
    if (jumping) LetGo();

    // Without air control an airborne runner skips all of this, including the stair and sling
    // placement inside TargetVelocity.
    if (m_Grounded || m_AirControl) Steer(move, crouch, jumping);

    if (m_Swing && !m_SwingLiving && transformSwing) {
        const Vector3 hang = transformSwing->GetPosition();
        Place(Vector3{hang.x, hang.y - deltaCelling, 0});
    }

    if (jumping && m_CountJumps >= 1) Jump();

    // Replaces the vertical speed even if a jump was just made, keeps the horizontal one, and
    // leaves no jump for the flight.
    if (m_Spring) {
        m_Grounded = false;
        m_CountJumps = 0;
        SetVelocity(Vector2{Velocity().x, m_JumpForce / tuning::kSpringDivisor});
    }
}

bool CharacterController2D::HoldRope() {
    Collider2D* rope = Probe(m_BodyCheck, k_CeilingRadius, m_WhatIsRope);
    // Losing contact re-arms the grab, including after a jump off the rope.
    if (!rope) {
        m_RopeLiving = false;
        m_Rope = false;
        ropeVec = 0;
        return false;
    }
    transformRope = &rope->transform();
    bool grabbed = false;
    // Both flags clear means a fresh contact, so the entry speed is changed once and not on every
    // step of the climb.
    if (!m_Rope && !m_RopeLiving) {
        const Rope* marker = rope->gameObject().GetComponent<Rope>();
        if (marker && marker->up) {
            ropeVec = 1;
        } else {
            ropeVec = -1;
            const Vector2 v = Velocity();
            // Rising at (4, 3) becomes (4, 0); otherwise the vertical speed is replaced by the
            // horizontal one over the slowdown.
            SetVelocity(v.y > 0 ? Vector2{v.x, 0} : Vector2{v.x, v.x / tuning::kGrabSlowdown});
        }
        grabbed = true;
    }
    // The body still touches the rope but the head does not. m_Rope keeps its value here, so a
    // runner that was holding on still gets the single jump from LetGo.
    if (!Probe(m_CeilingCheck, k_CeilingRadius, m_WhatIsRope)) {
        ropeVec = 0;  // past the rope's end
        m_RopeLiving = true;
    } else if (!m_RopeLiving) {
        // Only x snaps to the rope; keeping the own y lets the climb go on.
        Place(Vector3{rope->transform().GetPosition().x, transform().GetPosition().y, 0});
        m_Rope = true;
    }
    return grabbed;
}

void CharacterController2D::Steer(float move, bool crouch, bool jumping) {
    move = Crouch(move, crouch);

    // The zero blocks jumps on a hill unless a swing, rope or sling sets the count back to 1
    // further down.
    if (m_Hill) {
        move *= tuning::kHillFactor;
        m_CountJumps = 0;
    }

    if (!m_Grounded && m_Walled) {
        const Vector2 v = Velocity();
        // The slide starts only while falling, and its entry speed is set on the first step alone,
        // so the fall can build up afterwards. The input is zeroed from the next Move on.
        if (v.y < 0) {
            if (!m_WallSliding) SetVelocity(Vector2{v.x, v.x / tuning::kGrabSlowdown});
            m_WallSliding = true;
        }
    }

    if (m_Swing) m_CountJumps = 1;

    const Vector2 target = TargetVelocity(move, jumping);
    const Vector2 current = Velocity();
    const Vector3 smoothed = Vector3::SmoothDamp(Vector3{current.x, current.y, 0}, Vector3{target.x, target.y, 0},
                                                 m_Velocity, m_MovementSmoothing, -1.f, Time::Get().fixedDeltaTime);
    SetVelocity(smoothed.xy());

    if ((move > 0 && !m_FacingRight) || (move < 0 && m_FacingRight)) Flip();
}

float CharacterController2D::Crouch(float move, bool crouch) {
    if (crouch) {
        // Listeners hear only the change, while the slower speed and the disabled collider are
        // applied on every crouching step.
        if (!m_wasCrouching) {
            m_wasCrouching = true;
            OnCrouchEvent.Invoke(true);
        }
        move *= m_CrouchSpeed;
        if (m_CrouchDisableCollider) m_CrouchDisableCollider->SetEnabled(false);
    } else {
        if (m_CrouchDisableCollider) m_CrouchDisableCollider->SetEnabled(true);
        if (m_wasCrouching) {
            m_wasCrouching = false;
            OnCrouchEvent.Invoke(false);
        }
    }
    return move;
}

// Running, or what the rope, swing, stair or sling the runner is on makes of the input.
Vector2 CharacterController2D::TargetVelocity(float move, bool jumping) {
    const Vector2 v = Velocity();
    // The order of these checks ranks the holds: rope, swing, stair, sling, and then plain
    // running.
    if (!jumping && m_Rope && !m_RopeLiving) {
        m_CountJumps = 1;
        // On a rope marked up either sign climbs: a move of -0.5 gives half the rope speed upward.
        // Other ropes take the input sideways and keep the vertical speed.
        return ropeVec > 0 ? Vector2{0, std::fabs(move) * tuning::kRopeInputSpeed * ropeVec}
                           : Vector2{move * tuning::kRopeInputSpeed, v.y};
    }
    if (m_Swing && !m_SwingLiving) return Vector2{0, 0};  // carried by the swing after steering
    if (m_StairHorizontal) {
        if (transformRope) {
            const Vector3 own = transform().GetPosition();
            // Measured afresh, not taken from deltaCelling. Only y is set, so the runner can
            // travel along the stair.
            const float hang = ProbePosition(m_CeilingCheck).y - own.y;
            Place(Vector3{own.x, transformRope->GetPosition().y - hang, 0});
        }
        return Vector2{move * tuning::kRopeInputSpeed, 0};
    }
    if (m_Sling) {
        PlaceOnSling();
        m_CountJumps = 1;
        return Vector2{move * tuning::kSlingInputSpeed, 0};
    }
    return Vector2{move * tuning::kInputSpeed, v.y};
}

// A ground, air, wall or water jump, by the jumps left and where the runner is.
void CharacterController2D::Jump() {
    // The entry value is kept because the air branch counts from it: on the ground 2 becomes 1, in
    // the air 2 becomes 0 and 1 becomes -1, and a jump off a wall leaves 0.
    const std::int32_t count = m_CountJumps;
    if (count == 1) {
        m_MiniJump = true;
        if (m_Walled) right = !right;  // a wall jump sends the runner back
    }
    m_CountJumps = count - 1;
    if (m_Grounded) {
        if (m_WallSliding) {
            m_CountJumps = 0;
            m_MiniJump = false;
        }
    } else {
        if (!m_WallSliding) m_CountJumps = count - 2;  // an air jump costs two
        if (m_Walled || m_WallSliding) {
            m_CountJumps = 0;
            m_MiniJump = false;  // a jump off a wall is a full jump
        }
    }

    // The ceiling probe may still touch the sling or stair on the next step; without these marks
    // sensing would take hold again at once.
    if (m_Sling) m_SlingLiving = true;
    if (m_StairHorizontal) m_StairHorizontalLiving = true;
    m_Grounded = false;
    m_WallSliding = false;
    m_Sling = false;
    m_StairHorizontal = false;

    float factor = 1;
    float force = m_MiniJump ? m_MiniJumpForce : m_JumpForce;
    // Water discards the force chosen above for the full one with its own factor, and uses up the
    // remaining jumps.
    if (m_Water) {
        m_MiniJump = false;
        m_CountJumps = 0;
        factor = tuning::kWaterJumpFactor;
        force = m_JumpForce;
    }
    // The vertical speed is set, not added, so a falling runner jumps as high as one at rest.
    SetVelocity(Vector2{Velocity().x, factor * force / tuning::kJumpDivisor});
    m_WallSliding = false;
}

void CharacterController2D::LetGo() {
    if (m_Swing) {
        m_Swing = false;
        // Sensing sets m_Swing again while the probe still touches the swing; this mark stops Move
        // from hanging the runner there.
        m_SwingLiving = true;
        m_MiniJump = true;
    }
    if (m_Rope) {
        m_RopeLiving = true;
        m_Rope = false;
        m_RopePart = false;
        m_CountJumps = 1;
    }
}

void CharacterController2D::PlaceOnSling() {
    // Set before the checks, so a sling lacking its end points still allows a jump.
    m_CountJumps = 1;
    if (!scriptSling || !scriptSling->slingPont || !scriptSling->slingPont2) return;
    const Vector3 a = scriptSling->slingPont->GetPosition();
    const Vector3 b = scriptSling->slingPont2->GetPosition();
    const Vector3 probe = ProbePosition(m_CeilingCheck);
    const Program::Point p = Program::Intersection(
        Program::Point(a.x, a.y, 0), Program::Point(b.x, b.y, 0),
        Program::Point(probe.x, probe.y - kSlingProbeOffset, 0), Program::Point(probe.x, probe.y + kSlingProbeOffset, 0));
    // Points sharing x give no line to ride; the runner stays where it is this step.
    if (!FitsFloat(p.X) || !FitsFloat(p.Y)) return;
    // Puts the ceiling probe's height on the line: a crossing at y 6 with a probe height of 1.5
    // places the origin at 4.5.
    Place(Vector3{static_cast<float>(p.X), static_cast<float>(p.Y) - deltaCelling, 0});
}

} // namespace mk
