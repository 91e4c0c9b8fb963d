/*
 * Registers a collider with the physics world when it is attached, and tells whether it can be hit
 * now.
 */
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnAttach() { PhysicsWorld::Get().Register(std::static_pointer_cast<Collider>(SharedFromThis())); }

bool Collider::isHittable() const {
    return enabled && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace engine
