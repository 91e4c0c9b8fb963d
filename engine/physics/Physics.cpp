/*
 * Finds the nearest hit by asking each eligible collider in turn, with the best distance so far as
 * its limit.
 */
#include "engine/physics/Physics.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    float best = maxDistance;
    const auto mask = static_cast<uint32_t>(layerMask);
    PhysicsWorld::Get().ForEach([&](Collider& c) {
        if (!c.isHittable()) return;
        int layer = c.gameObject()->layer;
        // The range test comes first because shifting by a negative or too large layer is
        // undefined.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return;
        RaycastHit candidate;
        // An equal distance is accepted, so of two tied colliders the later visited wins.
        if (c.Raycast(ray, best, candidate) && candidate.distance <= best) {
            best = candidate.distance;
            hit = candidate;
            found = true;
        }
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

}  // namespace engine
