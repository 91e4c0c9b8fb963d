/*
 * Answers a ray cast by moving the ray into mesh space, asking a cached TriangleTree for the
 * nearest triangle and converting the result to a world-space hit. The first cast that finds the
 * tree missing or out of date builds it, so swapping a mesh costs nothing until then. Refresh only
 * drops the tree and leaves the rebuilding to that next cast.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriangleTree.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// Both are defined here, where TriangleTree is a complete type, because the unique_ptr cannot
// delete a type that is only forward declared.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

MeshPtr MeshCollider::currentMesh() const {
    if (sharedMesh) return sharedMesh;
    if (auto* filter = GetComponent<MeshFilter>()) return filter->mesh();
    return nullptr;
}

void MeshCollider::Refresh() {
    tree.reset();
    treeMesh = nullptr;
}

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    MeshPtr mesh = currentMesh();
    if (!mesh || mesh->indices.empty()) return false;
    if (!tree || treeMesh != mesh.get() || treeTriangles != mesh->indices.size() ||
        treePositions != mesh->positions.size()) {
        tree = std::make_unique<TriangleTree>(*mesh);
        treeMesh = mesh.get();
        treeTriangles = mesh->indices.size();
        treePositions = mesh->positions.size();
    }
    // Cast in the mesh's own space; the ray parameter is the same in both spaces.
    const Transform* t = transform();
    const glm::mat4 toLocal = t->worldToLocalMatrix();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // With w = 0 the translation is left out. The result is deliberately not normalized: at scale
    // 2 it has length 0.5, which keeps h.t a world distance.
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    TriangleTree::Hit h;
    if (!tree->Raycast(*mesh, o, d, maxDistance, h)) return false;

    const uint32_t ia = mesh->indices[h.triangle * 3], ib = mesh->indices[h.triangle * 3 + 1],
                   ic = mesh->indices[h.triangle * 3 + 2];
    const glm::vec3 bary(1.0f - h.u - h.v, h.u, h.v);
    const glm::vec3 &a = mesh->positions[ia], &b = mesh->positions[ib], &c = mesh->positions[ic];
    // Normals transform by the inverse transpose; toLocal is already the inverse, so transposing
    // it keeps n perpendicular under uneven scale.
    glm::vec3 n = glm::transpose(glm::mat3(toLocal)) * glm::cross(b - a, c - a);
    n = glm::normalize(n);
    if (glm::dot(n, ray.direction) > 0.0f) n = -n;

    hit = {};
    hit.distance = h.t;
    hit.point = ray.GetPoint(h.t);
    hit.normal = n;
    hit.collider = this;
    hit.triangleIndex = h.triangle;
    hit.barycentricCoordinate = bary;
    if (mesh->uvs.size() == mesh->positions.size())
        hit.textureCoord = mesh->uvs[ia] * bary.x + mesh->uvs[ib] * bary.y + mesh->uvs[ic] * bary.z;
    return true;
}

}  // namespace engine
