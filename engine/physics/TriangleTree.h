// A bounding volume tree over a mesh's triangles for fast nearest-hit ray casts in the mesh's
// own space. Engine physics layer. Built once per mesh; holds no pointer to it.
#pragma once
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Mesh.h"

namespace engine {

class TriangleTree {
public:
    explicit TriangleTree(const Mesh& mesh);

    struct Hit {
        float t = 0.0f;       // ray parameter: point = origin + t * direction
        int triangle = -1;
        float u = 0.0f, v = 0.0f;  // barycentric weights of corners 1 and 2
    };
    // Nearest triangle hit with 0 < t <= maxT; both faces count. direction need not be unit length.
    bool Raycast(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction, float maxT, Hit& hit) const;
    size_t nodeCount() const { return nodes.size(); }

private:
    struct Node {
        glm::vec3 min{0.0f}, max{0.0f};
        uint32_t first = 0;  // leaf: first entry of order; inner: index of the left child
        uint32_t count = 0;  // leaf: number of triangles; inner: 0 (the right child is left + 1)
    };
    struct Bounds {
        std::vector<glm::vec3> centres, mins, maxs;
    };
    void Build(uint32_t self, uint32_t first, uint32_t count, const Bounds& bounds);
    std::vector<Node> nodes;
    std::vector<uint32_t> order;  // triangle indices, grouped by leaf
};

}  // namespace engine
