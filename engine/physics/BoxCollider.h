// A box collider: an axis-aligned box in the object's local space (so it turns and scales with
// the object). Engine physics layer.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;
};

}  // namespace engine
