/*
 * Leads from a hit to the struck object's transform.
 */
#include "engine/physics/Ray.h"
#include "engine/physics/Collider.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
