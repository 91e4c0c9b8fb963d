#include "engine/physics/BoxCollider.h"
#include <cmath>
#include "engine/core/Transform.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    // In the box's own space the box is axis-aligned; an affine map keeps the ray parameter.
    const glm::mat4 toLocal = transform()->worldToLocalMatrix();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 lo = center - half, hi = center + half;
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
        float entrySign = -1.0f;  // entering through the low face: its normal points down the axis
        if (t0 > t1) {
            std::swap(t0, t1);
            entrySign = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = entrySign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return false;  // starts inside, or too far
    glm::vec3 localNormal(0.0f);
    localNormal[axis] = sign;
    const glm::mat3 normalMatrix = glm::transpose(glm::mat3(toLocal));
    hit = {};
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    hit.normal = glm::normalize(normalMatrix * localNormal);
    hit.collider = this;
    return true;
}

}  // namespace engine
