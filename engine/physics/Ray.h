// A half-line in world space and what a ray cast reports. Engine physics layer.
#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Transform;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit surface normal, turned to face the ray
    float distance = 0.0f;   // along the ray from its origin
    Collider* collider = nullptr;
    // Mesh hits only: texture coordinate in the mesh's uv space (origin at the top-left texel,
    // the same space as Mesh::uvs), the triangle's index and the barycentric weights of its corners.
    glm::vec2 textureCoord{0.0f};
    int triangleIndex = -1;
    glm::vec3 barycentricCoordinate{0.0f};
    Transform* transform() const;
};

}  // namespace engine
