/*
 * Filters trigger entries down to box colliders on objects with a Movement, whose SkipFinish
 * handles the crossing.
 */
#include "play/race/Finish.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "play/runner/Movement.h"

namespace mk {

void Finish::OnTriggerEnter2D(Collider2D& other) {
    if (other.Kind() != ColliderKind::Box) return;
    if (Movement* runner = other.gameObject().GetComponent<Movement>()) runner->SkipFinish();
}

} // namespace mk
