// A collider shaped as a triangle mesh: sharedMesh, or the object's MeshFilter mesh when that is
// null, so swapping the grave's mesh swaps what the tool ray hits. Engine physics layer.
// Hits are two-sided and report the texture coordinate and triangle index. A bounding volume
// tree over the triangles is cached and rebuilt when the mesh (pointer or size) changes; a mesh
// edited in place with the same size needs Refresh().
#pragma once
#include <memory>
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class TriangleTree;

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    MeshPtr sharedMesh;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;
    // The mesh rays are cast against now (sharedMesh or the MeshFilter's), or null.
    MeshPtr currentMesh() const;
    // Drops the cached tree so the next cast rebuilds it.
    void Refresh();

private:
    std::unique_ptr<TriangleTree> tree;
    const Mesh* treeMesh = nullptr;
    size_t treeTriangles = 0;
    size_t treePositions = 0;
};

}  // namespace engine
