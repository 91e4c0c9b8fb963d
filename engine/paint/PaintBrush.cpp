/*
 * Turns a hit on the surface into the set of texels a stroke paints, working in the surface's
 * object space throughout. Each brush hands PaintSurface::Paint its bounds, a test that sorts a
 * whole grid cell into outside, inside or partly, and a test for a single entry. The two tests
 * must agree: a cell may be called inside or outside only if the entry test would say the same of
 * every texel in it. Several hits go through StrokeAll, either one stroke at a time or, for
 * spheres at full pressure, as one shape.
 */
#include "engine/paint/PaintBrush.h"
#include <algorithm>
#include <cmath>

namespace engine {

StrokeResult SphereBrush::Stroke(PaintSurface& surface, int layer, glm::vec3 hitPoint, glm::vec3 /*hitNormal*/,
                                 float objectPerWorld, float pressure) const {
    const float r = std::max(radius, 0.0f) * objectPerWorld;
    const float r2 = r * r;
    const auto& entries = surface.map().entries();
    // The nearest point of the cell's box decides outside, its farthest corner decides inside.
    // With r = 1 and the hit at the origin, a box spanning x 0.5 to 0.6 (y and z 0) is inside; one
    // spanning 0.5 to 2 is partly, as 0.25 <= 1 but 4 > 1.
    auto cover = [&](const PositionMap::CellShape& c) {
        const glm::vec3 nearest = glm::clamp(hitPoint, c.lo, c.hi) - hitPoint;
        if (glm::dot(nearest, nearest) > r2) return PaintSurface::CellCover::Outside;
        const glm::vec3 far = glm::max(glm::abs(c.lo - hitPoint), glm::abs(c.hi - hitPoint));
        return glm::dot(far, far) <= r2 ? PaintSurface::CellCover::Inside : PaintSurface::CellCover::Partly;
    };
    return surface.Paint(layer, hitPoint - glm::vec3(r), hitPoint + glm::vec3(r), value, pressure, cover, [&](uint32_t e) {
        glm::vec3 d = entries[e].position - hitPoint;
        return glm::dot(d, d) <= r2;
    });
}

namespace {
// The smallest rectangle around both, gaps included: {0, 0, 4, 4} and {10, 2, 12, 6} give {0, 0,
// 12, 6}.
TexelRect Union(const TexelRect& a, const TexelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

StrokeResult PaintBrush::StrokeAll(PaintSurface& surface, int layer, const Hit* hits, int hitCount, float objectPerWorld,
                                   float pressure) const {
    StrokeResult total;
    for (int k = 0; k < hitCount; ++k) {
        const StrokeResult one = Stroke(surface, layer, hits[k].point, hits[k].normal, objectPerWorld, pressure);
        // A stroke that changed nothing must not widen the rectangle, and the first that did
        // supplies it as it stands.
        if (one.texelsChanged == 0) continue;
        total.rect = total.texelsChanged == 0 ? one.rect : Union(total.rect, one.rect);
        total.texelsChanged += one.texelsChanged;
    }
    return total;
}

StrokeResult SphereBrush::StrokeAll(PaintSurface& surface, int layer, const Hit* hits, int hitCount,
                                    float objectPerWorld, float pressure) const {
    // Below full pressure a texel two spheres hold moves twice: only stroke by stroke says how far.
    if (hitCount <= 1 || !(pressure >= 1.0f)) return PaintBrush::StrokeAll(surface, layer, hits, hitCount, objectPerWorld, pressure);
    // A longer way is painted a share of points at a time (a texel two shares hold changes in
    // the first; the second finds it done).
    if (hitCount > PositionMap::kMostBoxes) {
        // This share holds exactly kMostBoxes hits, so it does not split again; the rest may,
        // until it fits. A rest of one hit ends up in Stroke.
        StrokeResult total = StrokeAll(surface, layer, hits, PositionMap::kMostBoxes, objectPerWorld, pressure);
        const StrokeResult rest = StrokeAll(surface, layer, hits + PositionMap::kMostBoxes, hitCount - PositionMap::kMostBoxes,
                                            objectPerWorld, pressure);
        if (rest.texelsChanged > 0) {
            total.rect = total.texelsChanged == 0 ? rest.rect : Union(total.rect, rest.rect);
            total.texelsChanged += rest.texelsChanged;
        }
        return total;
    }
    const float r = std::max(radius, 0.0f) * objectPerWorld;
    const float r2 = r * r;
    // Scratch members are written here although the method is const, so one brush must not run two
    // strokes at the same time.
    boxLo.resize(static_cast<size_t>(hitCount));
    boxHi.resize(static_cast<size_t>(hitCount));
    for (int k = 0; k < hitCount; ++k) {
        boxLo[static_cast<size_t>(k)] = hits[k].point - glm::vec3(r);
        boxHi[static_cast<size_t>(k)] = hits[k].point + glm::vec3(r);
    }
    const auto& entries = surface.map().entries();
    partly.clear();
    // A cell one sphere holds whole is taken whole; else its texels are tried against the
    // spheres that reach into it. Each sphere is tested as Stroke tests it, so the texels taken
    // are exactly those some sphere's own stroke would take.
    auto cover = [&](const PositionMap::CellShape& c) {
        // The list belongs to the cell last tested: the entry test below reads it, so a cell's
        // texels must be tried before the next cell is sorted.
        partly.clear();
        for (int k = 0; k < hitCount; ++k) {
            const glm::vec3 p = hits[k].point;
            const glm::vec3 nearest = glm::clamp(p, c.lo, c.hi) - p;
            if (glm::dot(nearest, nearest) > r2) continue;
            const glm::vec3 far = glm::max(glm::abs(c.lo - p), glm::abs(c.hi - p));
            if (glm::dot(far, far) <= r2) return PaintSurface::CellCover::Inside;
            partly.push_back(k);
        }
        return partly.empty() ? PaintSurface::CellCover::Outside : PaintSurface::CellCover::Partly;
    };
    return surface.Paint(layer, boxLo.data(), boxHi.data(), hitCount, value, pressure, cover, [&](uint32_t e) {
        const glm::vec3 at = entries[e].position;
        const int* const k0 = partly.data();
        const int* const k1 = k0 + partly.size();
        for (const int* k = k0; k != k1; ++k) {
            const glm::vec3 d = at - hits[*k].point;
            if (glm::dot(d, d) <= r2) return true;
        }
        return false;
    });
}

StrokeResult DecalBrush::Stroke(PaintSurface& surface, int layer, glm::vec3 hitPoint, glm::vec3 hitNormal,
                                float objectPerWorld, float pressure) const {
    const float r = std::max(radius, 0.0f) * objectPerWorld;
    const float d = std::max(depth, 0.0f) * objectPerWorld;
    float len = glm::length(hitNormal);
    // A normal too short to divide by is replaced by a fixed direction, which keeps n at unit
    // length.
    const glm::vec3 n = len > 1e-6f ? hitNormal / len : glm::vec3(0, 0, -1);
    // The distance from the hit point to the rim of the cylinder the disc sweeps, its farthest
    // point: r = 3 and d = 4 give 5.
    const float reach = std::sqrt(r * r + d * d);
    const auto& entries = surface.map().entries();
    const auto& normals = surface.map().normals();
    const float r2 = r * r;
    auto cover = [&](const PositionMap::CellShape& c) {
        const glm::vec3 nearest = glm::clamp(hitPoint, c.lo, c.hi) - hitPoint;
        if (glm::dot(nearest, nearest) > reach * reach) return PaintSurface::CellCover::Outside;
        // The cone of the cell's normals against the disc's direction: all facing, none, or some.
        bool allFacing = false;
        // A cosSpread of -1 is a cone open to every direction, which can neither rule the cell out
        // nor prove that it all faces the disc.
        if (c.cosSpread > -1.0f) {
            const float axisAngle = std::acos(std::clamp(glm::dot(c.axis, n), -1.0f, 1.0f));
            const float spread = std::acos(std::clamp(c.cosSpread, -1.0f, 1.0f));
            // Normals in the cone lie between axisAngle - spread and axisAngle + spread from n.
            // With a spread of 20 degrees, an axis at 120 is outside, one at 30 all faces the
            // disc, and one at 80 is left to the entry test. The bound below sits just under a
            // right angle, so borderline cells are tried texel by texel.
            if (axisAngle - spread >= 1.5707963f) return PaintSurface::CellCover::Outside;
            allFacing = axisAngle + spread < 1.5707f;
        }
        if (!allFacing) return PaintSurface::CellCover::Partly;
        // The cylinder is convex, so a box whose eight corners lie in it lies in it whole. The
        // bits of k pick the corner: 5 is hi.x, lo.y, hi.z.
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner((k & 1) ? c.hi.x : c.lo.x, (k & 2) ? c.hi.y : c.lo.y, (k & 4) ? c.hi.z : c.lo.z);
            const glm::vec3 off = corner - hitPoint;
            const float along = glm::dot(off, n);
            const glm::vec3 across = off - along * n;
            if (along > d || along < -d || glm::dot(across, across) > r2) return PaintSurface::CellCover::Partly;
        }
        return PaintSurface::CellCover::Inside;
    };
    return surface.Paint(layer, hitPoint - glm::vec3(reach), hitPoint + glm::vec3(reach), value, pressure, cover,
                         [&](uint32_t e) {
                             glm::vec3 off = entries[e].position - hitPoint;
                             // Splits the offset into its signed height over the disc's plane and
                             // the remainder square to the axis. For off (3, 0, 4) and n (0, 0,
                             // 1), along is 4 and across is (3, 0, 0), so 9 is held against r2.
                             float along = glm::dot(off, n);
                             if (along > d || along < -d) return false;
                             if (glm::dot(normals[e], n) <= 0.0f) return false;  // faces away from the disc
                             glm::vec3 across = off - along * n;
                             return glm::dot(across, across) <= r2;
                         });
}

}  // namespace engine
