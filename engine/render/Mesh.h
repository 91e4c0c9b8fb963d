// A triangle mesh in object space: positions, normals, texture coordinates, optional vertex
// colours, and triangles as index triples. Engine render layer. Meshes are shared assets
// (shared_ptr); a mesh holder swaps which one it draws.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position, or empty (flat shading from faces)
    std::vector<glm::vec2> uvs;      // one per position, or empty
    std::vector<glm::vec4> colors;   // one per position, or empty (white)
    std::vector<uint32_t> indices;   // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    void RecalculateBounds() {
        if (positions.empty()) return;
        boundsMin = boundsMax = positions[0];
        for (const auto& p : positions) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
