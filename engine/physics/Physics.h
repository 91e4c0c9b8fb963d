// Ray casts against the scene's colliders, and the physics types in one include. Engine physics
// layer. A layer mask is a 32-bit set: bit n lets rays hit colliders of objects on layer n.
#pragma once
#include <cmath>
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

struct Physics {
    static constexpr int kAllLayers = ~0;
    // The nearest hit over the enabled colliders of active objects whose layer is in layerMask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY, int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITY, int layerMask = kAllLayers);
};

}  // namespace engine
