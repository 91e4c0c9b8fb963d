/*
 * Solves the ray-sphere quadratic in world space and reports the nearer root, where the ray
 * enters.
 */
#include "engine/physics/SphereCollider.h"
#include <cmath>
#include "engine/core/Transform.h"

namespace engine {

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    const Transform* t = transform();
    const glm::vec3 c = t->TransformPoint(center);
    const glm::vec3 s = glm::abs(t->lossyScale());
    const float r = radius * std::max(s.x, std::max(s.y, s.z));
    const glm::vec3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f) return false;  // starts inside
    // A unit direction reduces the quadratic to t*t + 2*b*t + cc = 0. From 5 units before the
    // centre with r = 1: b = -5, cc = 24, disc = 1, dist = 4.
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float dist = -b - std::sqrt(disc);
    if (dist < 0.0f || dist > maxDistance) return false;
    hit = {};
    hit.distance = dist;
    hit.point = ray.GetPoint(dist);
    hit.normal = glm::normalize(hit.point - c);
    hit.collider = this;
    return true;
}

}  // namespace engine
