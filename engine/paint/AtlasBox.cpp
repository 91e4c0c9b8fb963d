/*
 * Builds the box face by face: each face gets its own grid of vertices, placed from its normal and
 * two edge directions, and its own tile of the texture. Its quads then index into that grid.
 */
#include "engine/paint/AtlasBox.h"
#include <algorithm>

namespace engine {

MeshPtr MakeAtlasBox(glm::vec3 size, int cells, float uvMargin) {
    cells = std::max(cells, 1);
    // At most 0.45 a side, so at least a tenth of each tile's width and height stays in use.
    uvMargin = std::clamp(uvMargin, 0.0f, 0.45f);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "atlasBox";
    struct Face {
        glm::vec3 n, u, v;
    };
    // In each row cross(u, v) equals n; the outward winding of the triangles depends on it.
    const Face faces[6] = {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const glm::vec3 half = size * 0.5f;
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        const glm::vec3 centre = face.n * glm::dot(glm::abs(face.n), half);
        // The absolute axis picks one extent: size (2, 1, 4) on the +x face gives eu 4, ev 1 and a
        // centre at x = 1.
        const float eu = glm::dot(glm::abs(face.u), size), ev = glm::dot(glm::abs(face.v), size);
        const int col = f % 3, row = f / 3;
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
                mesh->positions.push_back(centre + face.u * ((s - 0.5f) * eu) + face.v * ((t - 0.5f) * ev));
                mesh->normals.push_back(face.n);
                // Texture rows grow downwards, so the face's up direction goes up the picture.
                mesh->uvs.push_back({(col + uvMargin + (1.0f - 2.0f * uvMargin) * s) / 3.0f,
                                     (row + uvMargin + (1.0f - 2.0f * uvMargin) * (1.0f - t)) / 2.0f});
            }
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                // With 4 cells, i = 2 and j = 1 give a, b, c, d = base + 7, 8, 13, 12.
                uint32_t a = base + static_cast<uint32_t>(j * (cells + 1) + i);
                uint32_t b = a + 1, c = a + static_cast<uint32_t>(cells + 1) + 1, d = a + static_cast<uint32_t>(cells + 1);
                mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
            }
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
