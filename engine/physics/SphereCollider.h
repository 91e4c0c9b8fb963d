// A sphere collider in the object's local space; its world radius is radius times the largest
// axis of the object's scale. Engine physics layer.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;
};

}  // namespace engine
