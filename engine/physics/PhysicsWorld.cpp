/*
 * Holds colliders by weak reference, so being registered does not keep one alive.
 */
#include "engine/physics/PhysicsWorld.h"
#include <algorithm>
#include "engine/physics/Collider.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::Current();
    if (auto* existing = engine.Service<PhysicsWorld>()) return *existing;
    return *engine.AddService(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::Register(const std::shared_ptr<Collider>& collider) { colliders.push_back(collider); }

// Survivors keep their order, which ForEach promises. It runs after ForEach's loop because erasing
// would invalidate the iterators in use there.
void PhysicsWorld::Compact() {
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                   [](const std::weak_ptr<Collider>& w) { return w.expired(); }),
                    colliders.end());
}

}  // namespace engine
