// Where each texel of a mesh's texture lies on the mesh: the object-space position and normal of
// every texel the UV layout covers, rasterised once, plus a 3D grid of those texels so a brush finds
// the texels near a point without looking at the others. Engine paint layer.
// Requires a UV layout without overlaps (a texel maps to one place); uv (0,0) is the top-left texel,
// as the draw list samples it. Covered islands are grown by a small gutter so seams clean too.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Mesh.h"

namespace engine {

class PositionMap {
public:
    // One covered texel, stored in grid-cell order so that a cell's texels are contiguous.
    struct Entry {
        glm::vec3 position;  // object space
        uint16_t x, y;       // the texel
    };
    uint32_t TexelOf(const Entry& e) const { return static_cast<uint32_t>(e.y) * static_cast<uint32_t>(mapWidth) + e.x; }

    // Builds the map of mesh at width x height texels (at most 65536 each); a mesh without uvs, with
    // bad indices or asking for more work than kMaxRasterShare allows gives an empty map and sets
    // error() to say why.
    PositionMap(const Mesh& mesh, int width, int height, int gutterTexels = 2);

    // The texels the rasteriser visits for mesh at width x height (each triangle's box in the
    // texture, clipped to it), beyond kTexelsPerTriangle for each triangle's own rounding, as a
    // share of the texture's texels: a laid-out atlas visits each texel about twice, overlapping
    // or scattered triangles many times over.
    static double RasterShare(const Mesh& mesh, int width, int height);
    static constexpr double kTexelsPerTriangle = 16.0;
    // The most a model may ask for. Every grave model of the game stays far below it; past it a
    // load would take seconds or minutes rather than a fraction of one.
    static constexpr double kMaxRasterShare = 16.0;
    // "" or why the mesh cannot be mapped at that size, without mapping it: no uvs, a bad index,
    // a coordinate that is not finite, or more work than kMaxRasterShare.
    static std::string CheckMesh(const Mesh& mesh, int width, int height);

    int width() const { return mapWidth; }
    int height() const { return mapHeight; }
    const std::string& error() const { return buildError; }

    // Covered texels, in cell order, with their normals (object space, unit length).
    const std::vector<Entry>& entries() const { return sorted; }
    const std::vector<glm::vec3>& normals() const { return sortedNormals; }
    size_t coveredCount() const { return sorted.size(); }
    bool Covered(int x, int y) const { return entryOfTexel[static_cast<size_t>(y) * mapWidth + x] != kNone; }
    // Index into entries() of the texel, or kNone.
    uint32_t EntryOf(int x, int y) const { return entryOfTexel[static_cast<size_t>(y) * mapWidth + x]; }
    static constexpr uint32_t kNone = 0xffffffffu;

    // The grid.
    glm::ivec3 gridSize() const { return dims; }
    size_t cellCount() const { return cellStart.empty() ? 0 : cellStart.size() - 1; }
    // Entries of cell c are [cellStart[c], cellStart[c + 1]).
    const std::vector<uint32_t>& cellStarts() const { return cellStart; }
    uint32_t cellOfEntry(uint32_t entry) const { return entryCell[entry]; }
    // The texel of each entry as an index into the texture (y * width + x).
    const std::vector<uint32_t>& texelsOfEntries() const { return entryTexel; }

    // What a cell holds: the box around its texels and the cone of their normals (axis, and the
    // smallest cosine between a normal and the axis), so brushes can take or skip whole cells.
    struct CellShape {
        glm::vec3 lo, hi;
        glm::vec3 axis;
        float cosSpread;
    };
    const CellShape& cellShape(uint32_t cell) const { return shapes[cell]; }
    // The rectangle of texels a cell holds, inclusive, so a stroke that changes the whole cell
    // widens its dirty rectangle once rather than texel by texel.
    struct TexelBox {
        uint16_t x0, y0, x1, y1;
    };
    const TexelBox& cellTexels(uint32_t cell) const { return texelBoxes[cell]; }

    // Calls visit(firstEntry, endEntry, cell) for every non-empty cell overlapping the box.
    template <class Visit>
    void ForCellsInBox(glm::vec3 lo, glm::vec3 hi, Visit&& visit) const {
        if (sorted.empty()) return;
        glm::ivec3 a = CellCoord(lo), b = CellCoord(hi);
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y) {
                size_t row = (static_cast<size_t>(z) * dims.y + y) * dims.x;
                for (int x = a.x; x <= b.x; ++x) {
                    size_t c = row + x;
                    uint32_t s = cellStart[c], e = cellStart[c + 1];
                    if (s != e) visit(s, e, static_cast<uint32_t>(c));
                }
            }
    }

private:
    friend class PositionMapCache;  // writes a built map to its cache file and reads it back
    glm::ivec3 CellCoord(glm::vec3 p) const;
    // A triangle's corners in texels and its signed area there, with its corners' indices and its
    // face's normal (unit length; +z for a triangle without area on the mesh).
    struct LaidTriangle {
        glm::vec2 a, b, c;
        float area;
        uint32_t i0, i1, i2;
        glm::vec3 face;
    };
    struct Box {
        glm::vec3 lo{1e30f}, hi{-1e30f};
    };
    // What the rasteriser leaves of each texel: whether it is covered, by which triangle, and the
    // texel whose centre gives its place (its own; a gutter texel's, its neighbour's); with every
    // triangle laid out and the box around each band's places.
    struct Coverage {
        std::unique_ptr<uint32_t[]> triangle, centre;
        std::vector<uint8_t> covered;
        std::vector<LaidTriangle> laid;
        std::vector<Box> boxes;
    };
    LaidTriangle Lay(const Mesh& mesh, uint32_t triangle) const;
    static glm::vec3 WeightsAt(const LaidTriangle& laid, int x, int y);
    // A covered texel's weights in its triangle (laid out into laid), and its object-space
    // position and normal.
    glm::vec3 WeightsOf(const Coverage& coverage, size_t texel, LaidTriangle& laid) const;
    glm::vec3 PositionOf(const Mesh& mesh, const Coverage& coverage, size_t texel) const;
    glm::vec3 NormalOf(const Mesh& mesh, const Coverage& coverage, size_t texel) const;
    // Rasterises every triangle over the texel rows [rowBegin, rowEnd) only.
    void Rasterise(const Mesh& mesh, int rowBegin, int rowEnd, Coverage& coverage, Box& box) const;
    void BuildGrid(const Mesh& mesh, const Coverage& coverage);

    int mapWidth;
    int mapHeight;
    std::string buildError;
    std::vector<Entry> sorted;
    std::vector<glm::vec3> sortedNormals;
    std::vector<uint32_t> entryOfTexel;
    std::vector<uint32_t> entryCell;
    std::vector<uint32_t> entryTexel;
    std::vector<uint32_t> cellStart;
    std::vector<CellShape> shapes;
    std::vector<TexelBox> texelBoxes;
    glm::vec3 origin{0.0f};
    float cellSize = 1.0f;
    glm::ivec3 dims{0};
};

}  // namespace engine
