// The base of every collider: a shape on its object that rays can hit. Engine physics layer.
// The object's layer (GameObject::layer, 0..31) decides which layer masks see it; a disabled
// collider or one on an inactive object is never hit.
#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider : public Component {
public:
    bool enabled = true;

    // Nearest hit of this shape within maxDistance, ignoring the switches above. A ray that starts
    // inside a box or sphere does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) = 0;
    // Whether Physics::Raycast considers this collider now.
    bool isHittable() const;

protected:
    void OnAttach() override;
};

}  // namespace engine
