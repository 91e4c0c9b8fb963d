#include "engine/paint/PositionMap.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>

namespace engine {

namespace {
constexpr float kTexelsPerCell = 48.0f;  // a cell holds about this many texels on average
// Bounds the per-cell arrays, which are allocated for empty cells too.
constexpr size_t kMaxCells = size_t(1) << 22;

// The map is built in bands of texel rows side by side. Every band does for its own rows exactly
// what one pass over the whole texture would, in the same order, so the map is the same texel for
// texel whatever the number of bands.
constexpr int kBands = 8;
// Past this many cells, the per-band tallies of the grid cost more than the bands save.
constexpr size_t kMostCellsInBands = size_t(1) << 18;

struct RowBand {
    int y0, y1;  // rows [y0, y1)
};
template <class Work>
void InBands(int rows, int bands, Work&& work) {
    bands = std::clamp(bands, 1, std::max(rows, 1));
    const auto band = [rows, bands](int b) { return RowBand{rows * b / bands, rows * (b + 1) / bands}; };
    std::vector<std::future<void>> others;
    for (int b = 1; b < bands; ++b) others.push_back(std::async(std::launch::async, [&work, band, b] { work(b, band(b)); }));
    work(0, band(0));
    for (auto& f : others) f.get();
}

// The texels a triangle's box covers, clipped to the texture; empty (x1 < x0) when it lies
// outside. Clipped before the conversion to whole texels, so a far-off uv cannot overflow it.
struct TexelRange {
    // Both ends are inclusive, so a width is x1 - x0 + 1.
    int x0, y0, x1, y1;
};
TexelRange BoxOf(glm::vec2 a, glm::vec2 b, glm::vec2 c, int width, int height) {
    // The lower limit is -1 rather than 0 so a box left of the texture comes out empty: x from
    // -9.5 to -3.2 gives x0 = 0 and x1 = -1.
    const auto clip = [](float v, int most) { return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(most))); };
    return {std::max(0, clip(std::floor(std::min({a.x, b.x, c.x})), width)),
            std::max(0, clip(std::floor(std::min({a.y, b.y, c.y})), height)),
            std::min(width - 1, clip(std::ceil(std::max({a.x, b.x, c.x})), width)),
            std::min(height - 1, clip(std::ceil(std::max({a.y, b.y, c.y})), height))};
}

}  // namespace

// Estimates the work of Rasterise as a multiple of the texture's size, from the triangles' boxes
// rather than their areas, since the boxes are what it walks. A box from 0 to 50 both ways counts
// 51 * 51 = 2601 texels, 0.26 of a 100 x 100 texture before the per-triangle allowance for
// rounding outwards is taken off.
double PositionMap::RasterShare(const Mesh& mesh, int width, int height) {
    if (width <= 0 || height <= 0 || mesh.uvs.size() != mesh.positions.size()) return 0.0;
    const glm::vec2 size(width, height);
    double visits = 0.0;
    for (size_t tri = 0; tri + 2 < mesh.indices.size(); tri += 3) {
        const uint32_t i0 = mesh.indices[tri], i1 = mesh.indices[tri + 1], i2 = mesh.indices[tri + 2];
        if (i0 >= mesh.uvs.size() || i1 >= mesh.uvs.size() || i2 >= mesh.uvs.size()) continue;
        const TexelRange r = BoxOf(mesh.uvs[i0] * size, mesh.uvs[i1] * size, mesh.uvs[i2] * size, width, height);
        if (r.x1 >= r.x0 && r.y1 >= r.y0) visits += double(r.x1 - r.x0 + 1) * double(r.y1 - r.y0 + 1);
    }
    const double rounding = kTexelsPerTriangle * static_cast<double>(mesh.triangleCount());
    return std::max(0.0, visits - rounding) / (double(width) * double(height));
}

// Returns an empty string when the mesh can be mapped. The side limit keeps the largest texel
// coordinate at 65535, which fits the 16 bits an entry stores. Indices are compared with the
// positions alone because the uvs are known to be equally many by then.
std::string PositionMap::CheckMesh(const Mesh& mesh, int width, int height) {
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536)
        return "position map size must be 1 to 65536 texels a side";
    if (mesh.uvs.size() != mesh.positions.size() || mesh.uvs.empty())
        return "mesh '" + mesh.name + "' has no texture coordinates for its positions";
    for (uint32_t i : mesh.indices)
        if (i >= mesh.positions.size()) return "mesh '" + mesh.name + "' has a triangle index beyond its positions";
    // A coordinate that is not a number would turn into a texel or grid cell out of any range.
    const auto finite = [](const auto& v) {
        for (int i = 0; i < v.length(); ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    };
    if (!std::all_of(mesh.positions.begin(), mesh.positions.end(), finite) ||
        !std::all_of(mesh.uvs.begin(), mesh.uvs.end(), finite))
        return "mesh '" + mesh.name + "' has a position or texture coordinate that is not a finite number";
    // Comes last because it indexes the uvs and converts them to whole texels, which needs the
    // finite values established above.
    if (const double share = RasterShare(mesh, width, height); share > kMaxRasterShare) {
        char text[160];
        std::snprintf(text, sizeof text, "its triangles cover its %dx%d texture %.0f times over (at most %.0f)", width,
                      height, share, kMaxRasterShare);
        return "mesh '" + mesh.name + "': " + text + ": its texture layout overlaps itself";
    }
    return "";
}

PositionMap::PositionMap(const Mesh& mesh, int width, int height, int gutterTexels)
    : mapWidth(std::max(width, 1)), mapHeight(std::max(height, 1)) {
    const size_t texelCount = static_cast<size_t>(mapWidth) * mapHeight;
    buildError = CheckMesh(mesh, width, height);
    if (!buildError.empty()) {
        // A map that failed still answers Covered() for each of its texels (none is covered); a
        // size past the limit gets a single one rather than an allocation it cannot hold.
        entryOfTexel.assign(width > 0 && height > 0 && width <= 65536 && height <= 65536 ? texelCount : 1, kNone);
        return;
    }
    entryOfTexel.assign(texelCount, kNone);
    // Each covered texel keeps only which triangle covers it and whose centre it stands for (its
    // own, or a gutter texel's neighbour's); its place on the mesh is worked out from those when
    // it is needed, by the same arithmetic each time. Written only where covered, and read only
    // there: left as they come from the allocator, so their pages are first touched by the band
    // that fills them.
    Coverage coverage{std::unique_ptr<uint32_t[]>(new uint32_t[texelCount]),
                      std::unique_ptr<uint32_t[]>(new uint32_t[texelCount]), std::vector<uint8_t>(texelCount, 0), {}, {}};
    coverage.laid.reserve(mesh.indices.size() / 3);
    for (uint32_t tri = 0; tri < mesh.indices.size() / 3; ++tri) coverage.laid.push_back(Lay(mesh, tri));
    coverage.boxes.assign(kBands, Box{});
    InBands(mapHeight, kBands, [&](int b, RowBand rows) {
        Rasterise(mesh, rows.y0, rows.y1, coverage, coverage.boxes[static_cast<size_t>(b)]);
    });

    // Grow the islands: a texel next to a covered one takes its place on the mesh, so a filtered
    // lookup at an island's edge never reads a texel that brushes cannot reach. A pass reads only
    // what the pass before covered, so its rows can grow side by side.
    std::vector<uint8_t> next;
    std::vector<uint8_t>& covered = coverage.covered;
    for (int pass = 0; pass < gutterTexels; ++pass) {
        next = covered;
        InBands(mapHeight, kBands, [&](int, RowBand rows) {
            for (int y = rows.y0; y < rows.y1; ++y)
                for (int x = 0; x < mapWidth; ++x) {
                    size_t t = static_cast<size_t>(y) * mapWidth + x;
                    if (covered[t]) continue;
                    for (int dy = -1; dy <= 1 && !next[t]; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= mapWidth || ny >= mapHeight) continue;
                            size_t n = static_cast<size_t>(ny) * mapWidth + nx;
                            if (!covered[n]) continue;
                            coverage.triangle[t] = coverage.triangle[n];
                            coverage.centre[t] = coverage.centre[n];
                            next[t] = 1;
                            break;
                        }
                }
        });
        covered.swap(next);
    }
    next = {};
    BuildGrid(mesh, coverage);
}

void PositionMap::Rasterise(const Mesh& mesh, int rowBegin, int rowEnd, Coverage& coverage, Box& box) const {
    for (size_t tri = 0; tri + 2 < mesh.indices.size(); tri += 3) {
        const LaidTriangle& laid = coverage.laid[tri / 3];
        if (std::abs(laid.area) < 1e-12f) continue;
        const TexelRange texels = BoxOf(laid.a, laid.b, laid.c, mapWidth, mapHeight);
        if (texels.y1 < rowBegin || texels.y0 >= rowEnd) continue;
        for (int y = std::max(texels.y0, rowBegin); y <= std::min(texels.y1, rowEnd - 1); ++y)
            for (int x = texels.x0; x <= texels.x1; ++x) {
                const glm::vec3 w = WeightsAt(laid, x, y);
                const float eps = -1e-5f;
                if (w[0] < eps || w[1] < eps || w[2] < eps) continue;
                size_t t = static_cast<size_t>(y) * mapWidth + x;
                if (coverage.covered[t]) continue;  // first triangle wins on a shared edge
                coverage.covered[t] = 1;
                coverage.triangle[t] = static_cast<uint32_t>(tri / 3);
                coverage.centre[t] = static_cast<uint32_t>(t);
                // The box around the covered places: the gutter only repeats places, so it is
                // the box of the texels the triangles cover.
                const glm::vec3 place = PositionOf(mesh, coverage, t);
                box.lo = glm::min(box.lo, place);
                box.hi = glm::max(box.hi, place);
            }
    }
}

PositionMap::LaidTriangle PositionMap::Lay(const Mesh& mesh, uint32_t triangle) const {
    LaidTriangle laid;
    laid.i0 = mesh.indices[size_t(triangle) * 3];
    laid.i1 = mesh.indices[size_t(triangle) * 3 + 1];
    laid.i2 = mesh.indices[size_t(triangle) * 3 + 2];
    laid.a = mesh.uvs[laid.i0] * glm::vec2(mapWidth, mapHeight);
    laid.b = mesh.uvs[laid.i1] * glm::vec2(mapWidth, mapHeight);
    laid.c = mesh.uvs[laid.i2] * glm::vec2(mapWidth, mapHeight);
    laid.area = (laid.b.x - laid.a.x) * (laid.c.y - laid.a.y) - (laid.b.y - laid.a.y) * (laid.c.x - laid.a.x);
    const glm::vec3 p0 = mesh.positions[laid.i0], p1 = mesh.positions[laid.i1], p2 = mesh.positions[laid.i2];
    glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
    const float faceLen = glm::length(face);
    laid.face = faceLen > 0.0f ? face / faceLen : glm::vec3(0, 0, 1);
    return laid;
}

// One body for every caller (never inlined into one), so a texel's weights, worked out again for
// its place, are the very weights that found it covered, and its place is the same each time.
[[gnu::noinline]] glm::vec3 PositionMap::WeightsAt(const LaidTriangle& laid, int x, int y) {
    const glm::vec2 a = laid.a, b = laid.b, c = laid.c;
    const float area = laid.area;
    const glm::vec2 p(x + 0.5f, y + 0.5f);
    // Barycentric weights from the signed sub-areas.
    float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
    float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
    float w2 = 1.0f - w0 - w1;
    return {w0, w1, w2};
}

glm::vec3 PositionMap::WeightsOf(const Coverage& coverage, size_t texel, LaidTriangle& laid) const {
    laid = coverage.laid[coverage.triangle[texel]];
    const uint32_t centre = coverage.centre[texel];
    return WeightsAt(laid, static_cast<int>(centre % static_cast<uint32_t>(mapWidth)),
                     static_cast<int>(centre / static_cast<uint32_t>(mapWidth)));
}

[[gnu::noinline]] glm::vec3 PositionMap::PositionOf(const Mesh& mesh, const Coverage& coverage, size_t texel) const {
    LaidTriangle laid;
    const glm::vec3 w = WeightsOf(coverage, texel, laid);
    const float w0 = w[0], w1 = w[1], w2 = w[2];
    const glm::vec3 p0 = mesh.positions[laid.i0], p1 = mesh.positions[laid.i1], p2 = mesh.positions[laid.i2];
    return p0 * w0 + p1 * w1 + p2 * w2;
}

[[gnu::noinline]] glm::vec3 PositionMap::NormalOf(const Mesh& mesh, const Coverage& coverage, size_t texel) const {
    LaidTriangle laid;
    const glm::vec3 w = WeightsOf(coverage, texel, laid);
    const float w0 = w[0], w1 = w[1], w2 = w[2];
    glm::vec3 n = laid.face;
    if (mesh.normals.size() == mesh.positions.size()) {
        glm::vec3 s = mesh.normals[laid.i0] * w0 + mesh.normals[laid.i1] * w1 + mesh.normals[laid.i2] * w2;
        float len = glm::length(s);
        if (len > 1e-6f) n = s / len;
    }
    return n;
}

void PositionMap::BuildGrid(const Mesh& mesh, const Coverage& coverage) {
    const std::vector<uint8_t>& covered = coverage.covered;
    // The covered texels, band by band, and the box around their places (a minimum is the same
    // in any order).
    std::vector<size_t> counts(kBands, 0);
    InBands(mapHeight, kBands, [&](int b, RowBand rows) {
        size_t n = 0;
        for (size_t t = static_cast<size_t>(rows.y0) * mapWidth; t < static_cast<size_t>(rows.y1) * mapWidth; ++t)
            n += covered[t];
        counts[static_cast<size_t>(b)] = n;
    });
    size_t count = 0;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t n : counts) count += n;
    for (const Box& box : coverage.boxes) {
        lo = glm::min(lo, box.lo);
        hi = glm::max(hi, box.hi);
    }
    if (count == 0) {
        buildError = "the mesh's uv layout covers no texel";
        return;
    }
    glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-4f));
    float maxExtent = std::max({extent.x, extent.y, extent.z});
    float volume = extent.x * extent.y * extent.z;
    float targetCells = std::max(1.0f, static_cast<float>(count) / kTexelsPerCell);
    cellSize = std::max(std::cbrt(volume / targetCells), maxExtent / 256.0f);
    // Coordinates so far apart that the box around them overflows leave no grid to build: the
    // cell count below would never settle.
    if (!std::isfinite(volume) || !std::isfinite(cellSize) || !(cellSize > 0.0f)) {
        buildError = "the mesh's extent is not finite or degenerate, so no grid fits it";
        return;
    }
    auto dimsFor = [&](float s) { return glm::ivec3(glm::floor(extent / s)) + 1; };
    dims = dimsFor(cellSize);
    while (static_cast<size_t>(dims.x) * dims.y * dims.z > kMaxCells) {
        cellSize *= 1.25f;
        dims = dimsFor(cellSize);
    }
    origin = lo;

    // Each band counts its texels per cell; a cell's entries are then laid out band after band,
    // each band's in texel order: the order one pass over all texels gives.
    const size_t cells = static_cast<size_t>(dims.x) * dims.y * dims.z;
    const int bands = cells <= kMostCellsInBands ? kBands : 1;
    const auto cellOf = [this](glm::vec3 p) {
        glm::ivec3 c = CellCoord(p);
        return static_cast<uint32_t>((static_cast<size_t>(c.z) * dims.y + c.y) * dims.x + c.x);
    };
    std::vector<std::vector<uint32_t>> inCell(static_cast<size_t>(bands), std::vector<uint32_t>(cells, 0));
    InBands(mapHeight, bands, [&](int b, RowBand rows) {
        std::vector<uint32_t>& tally = inCell[static_cast<size_t>(b)];
        for (size_t t = static_cast<size_t>(rows.y0) * mapWidth; t < static_cast<size_t>(rows.y1) * mapWidth; ++t)
            if (covered[t]) ++tally[cellOf(PositionOf(mesh, coverage, t))];
    });
    cellStart.assign(cells + 1, 0);
    for (size_t c = 0; c < cells; ++c) {
        uint32_t start = cellStart[c];
        for (auto& tally : inCell) {
            const uint32_t n = tally[c];
            tally[c] = start;  // from here on: where the band's next entry of the cell goes
            start += n;
        }
        cellStart[c + 1] = start;
    }
    sorted.resize(count);
    sortedNormals.resize(count);
    entryCell.resize(count);
    entryTexel.resize(count);
    InBands(mapHeight, bands, [&](int b, RowBand rows) {
        std::vector<uint32_t>& fill = inCell[static_cast<size_t>(b)];
        for (size_t t = static_cast<size_t>(rows.y0) * mapWidth; t < static_cast<size_t>(rows.y1) * mapWidth; ++t)
            if (covered[t]) {
                const glm::vec3 pos = PositionOf(mesh, coverage, t);
                uint32_t cell = cellOf(pos);
                uint32_t e = fill[cell]++;
                sorted[e] = {pos, static_cast<uint16_t>(t % static_cast<size_t>(mapWidth)),
                             static_cast<uint16_t>(t / static_cast<size_t>(mapWidth))};
                sortedNormals[e] = NormalOf(mesh, coverage, t);
                entryCell[e] = cell;
                entryTexel[e] = static_cast<uint32_t>(t);
                entryOfTexel[t] = e;
            }
    });
    inCell = {};
    shapes.assign(cells, CellShape{glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), -1.0f});
    texelBoxes.assign(cells, TexelBox{0, 0, 0, 0});
    // Cell by cell, each on its own: the cells are split among the bands as rows would be.
    InBands(static_cast<int>(std::min(cells, size_t(INT32_MAX))), kBands, [&](int, RowBand part) {
        for (size_t c = static_cast<size_t>(part.y0); c < static_cast<size_t>(part.y1); ++c) {
            const uint32_t first = cellStart[c], end = cellStart[c + 1];
            if (first == end) continue;
            TexelBox& box = texelBoxes[c];
            box = {sorted[first].x, sorted[first].y, sorted[first].x, sorted[first].y};
            for (uint32_t e = first; e < end; ++e) {
                box.x0 = std::min(box.x0, sorted[e].x);
                box.y0 = std::min(box.y0, sorted[e].y);
                box.x1 = std::max(box.x1, sorted[e].x);
                box.y1 = std::max(box.y1, sorted[e].y);
            }
            CellShape& shape = shapes[c];
            shape.lo = shape.hi = sorted[first].position;
            glm::vec3 sum(0.0f);
            for (uint32_t e = first; e < end; ++e) {
                shape.lo = glm::min(shape.lo, sorted[e].position);
                shape.hi = glm::max(shape.hi, sorted[e].position);
                sum += sortedNormals[e];
            }
            const float len = glm::length(sum);
            if (len < 1e-4f) continue;  // normals cancel out: no cone, every texel is tested
            shape.axis = sum / len;
            shape.cosSpread = 1.0f;
            for (uint32_t e = first; e < end; ++e) shape.cosSpread = std::min(shape.cosSpread, glm::dot(sortedNormals[e], shape.axis));
        }
    });
}

// A point outside the grid gets the nearest edge cell, so the result does not show that the point
// lies inside. With origin 0, cell size 2 and 5 cells, 7.5 gives 3, -3 gives 0 and 12 gives 4.
glm::ivec3 PositionMap::CellCoord(glm::vec3 p) const {
    glm::ivec3 c(glm::floor((p - origin) / cellSize));
    return glm::clamp(c, glm::ivec3(0), dims - 1);
}

}  // namespace engine
