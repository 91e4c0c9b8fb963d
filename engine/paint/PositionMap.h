// Where each texel of a mesh's texture lies on the mesh: the object-space position and normal of
// every texel the UV layout covers, rasterised once, plus a 3D grid of those texels so a brush finds
// the texels near a point without looking at the others. Engine paint layer.
// Requires a UV layout without overlaps (a texel maps to one place); uv (0,0) is the top-left texel,
// as the draw list samples it. Covered islands are grown by a small gutter so seams clean too.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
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

    // The non-empty cells of each row of the grid (x from first to last; first > last: none),
    // by row z * gridSize().y + y: the surface is a shell, so most rows of its grid are empty.
    struct RowSpan {
        uint32_t first, last;
    };
    std::vector<RowSpan> RowSpans() const {
        std::vector<RowSpan> spans(static_cast<size_t>(dims.y) * static_cast<size_t>(dims.z), RowSpan{1, 0});
        for (size_t r = 0; r < spans.size() && !sorted.empty(); ++r)
            for (uint32_t x = 0; x < static_cast<uint32_t>(dims.x); ++x)
                if (cellStart[r * dims.x + x] != cellStart[r * dims.x + x + 1]) {
                    if (spans[r].first > spans[r].last) spans[r].first = x;
                    spans[r].last = x;
                }
        return spans;
    }

    // The same for the cells overlapping any of several boxes (at most kMostBoxes; those past
    // it are left out), each cell once, in memory order (the order of the cells' entries): each
    // row of the grid is walked once along the union of the boxes' spans on it, within the
    // row's non-empty cells (rows: RowSpans() of this map).
    static constexpr int kMostBoxes = 64;
    template <class Visit>
    void ForCellsInBoxes(const glm::vec3* lo, const glm::vec3* hi, int count, const RowSpan* rows, Visit&& visit) const {
        if (sorted.empty() || count <= 0) return;
        glm::ivec3 a[kMostBoxes], b[kMostBoxes];
        count = count < kMostBoxes ? count : kMostBoxes;
        glm::ivec3 first = CellCoord(lo[0]), last = CellCoord(hi[0]);
        for (int k = 0; k < count; ++k) {
            a[k] = CellCoord(lo[k]);
            b[k] = CellCoord(hi[k]);
            first = glm::min(first, a[k]);
            last = glm::max(last, b[k]);
        }
        std::pair<int, int> spans[kMostBoxes];
        for (int z = first.z; z <= last.z; ++z)
            for (int y = first.y; y <= last.y; ++y) {
                const RowSpan held = rows[static_cast<size_t>(z) * dims.y + y];
                if (held.first > held.last) continue;
                int n = 0;
                for (int k = 0; k < count; ++k)
                    if (a[k].z <= z && z <= b[k].z && a[k].y <= y && y <= b[k].y) spans[n++] = {a[k].x, b[k].x};
                if (n == 0) continue;
                std::sort(spans, spans + n);
                const size_t row = (static_cast<size_t>(z) * dims.y + y) * dims.x;
                int from = spans[0].first, to = spans[0].second;
                for (int i = 1; i <= n; ++i) {
                    if (i < n && spans[i].first <= to + 1) {
                        to = to > spans[i].second ? to : spans[i].second;
                        continue;
                    }
                    const int x0 = from > static_cast<int>(held.first) ? from : static_cast<int>(held.first);
                    const int x1 = to < static_cast<int>(held.last) ? to : static_cast<int>(held.last);
                    for (int x = x0; x <= x1; ++x) {
                        const size_t c = row + x;
                        const uint32_t s = cellStart[c], e = cellStart[c + 1];
                        if (s != e) visit(s, e, static_cast<uint32_t>(c));
                    }
                    if (i < n) from = spans[i].first, to = spans[i].second;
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
