/*
 * Updates the velocity first, then moves by the new velocity.
 */
#include "engine/physics/Rigidbody.h"
#include <algorithm>
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Rigidbody::Update() {
    if (isKinematic) return;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    if (useGravity) velocity.y += kGravity * dt;
    // The clamp stops a long step from reversing motion: drag 4 over 0.5 s gives -1, taken as 0.
    if (drag > 0.0f) velocity *= std::max(0.0f, 1.0f - drag * dt);
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
}

}  // namespace engine
