/*
 * Sorts a mesh's triangles into a binary tree of boxes and searches it for the nearest hit. The
 * constructor measures the triangles, then Build permutes order in place until each leaf is one
 * contiguous run of it. Raycast walks the boxes with its own stack and reads the triangles through
 * those runs. It fetches the corners from the mesh passed in, so that must be the mesh the tree
 * was built from, with the same indices.
 */
#include "engine/physics/TriangleTree.h"
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr uint32_t kLeafSize = 4;

// The ray is inside the box from the latest of the three axis entries to the earliest of the
// exits, clipped to 0..maxT. Entries 2, 1, 0 and exits 4, 3, 9 give 2..3, a hit. An origin inside
// the box gives tEntry = 0.
bool SlabHit(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& o, const glm::vec3& invD, float maxT,
             float& tEntry) {
    glm::vec3 t0 = (lo - o) * invD, t1 = (hi - o) * invD;
    glm::vec3 tMin = glm::min(t0, t1), tMax = glm::max(t0, t1);
    float enter = std::max(std::max(tMin.x, tMin.y), std::max(tMin.z, 0.0f));
    float exit = std::min(std::min(tMax.x, tMax.y), std::min(tMax.z, maxT));
    tEntry = enter;
    return enter <= exit;
}
}  // namespace

TriangleTree::TriangleTree(const Mesh& mesh) {
    const size_t count = mesh.indices.size() / 3;
    const size_t vertexCount = mesh.positions.size();
    // Indexed by triangle number; order is what the build permutes.
    Bounds bounds;
    bounds.centres.resize(count);
    bounds.mins.resize(count);
    bounds.maxs.resize(count);
    for (size_t t = 0; t < count; ++t) {
        uint32_t ia = mesh.indices[t * 3], ib = mesh.indices[t * 3 + 1], ic = mesh.indices[t * 3 + 2];
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;  // broken triangles never hit
        const glm::vec3 &a = mesh.positions[ia], &b = mesh.positions[ib], &c = mesh.positions[ic];
        order.push_back(static_cast<uint32_t>(t));
        bounds.mins[t] = glm::min(a, glm::min(b, c));
        bounds.maxs[t] = glm::max(a, glm::max(b, c));
        bounds.centres[t] = (a + b + c) / 3.0f;
    }
    // With no usable triangle nodes stays empty, which Raycast tests before it touches the root.
    if (order.empty()) return;
    // Only an estimate: 10 triangles with distinct centres reserve 5 nodes but build 7, so nodes
    // can still reallocate during Build.
    nodes.reserve(order.size() / kLeafSize * 2 + 1);
    nodes.push_back({});
    Build(0, 0, static_cast<uint32_t>(order.size()), bounds);
}

// Fills the existing node self for the run of count entries of order starting at first. Nodes are
// reached by index throughout, since a reference would dangle once push_back reallocates.
void TriangleTree::Build(uint32_t self, uint32_t first, uint32_t count, const Bounds& bounds) {
    glm::vec3 lo(INFINITY), hi(-INFINITY), clo(INFINITY), chi(-INFINITY);
    for (uint32_t i = first; i < first + count; ++i) {
        const uint32_t t = order[i];
        lo = glm::min(lo, bounds.mins[t]);
        hi = glm::max(hi, bounds.maxs[t]);
        clo = glm::min(clo, bounds.centres[t]);
        chi = glm::max(chi, bounds.centres[t]);
    }
    nodes[self].min = lo;
    nodes[self].max = hi;
    const glm::vec3 extent = chi - clo;
    // When all centres coincide no axis can separate them, so the run becomes one leaf even if it
    // exceeds kLeafSize.
    if (count <= kLeafSize || std::max(extent.x, std::max(extent.y, extent.z)) <= 0.0f) {
        nodes[self].first = first;
        nodes[self].count = count;
        return;
    }
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const uint32_t half = count / 2;
    // Median split on the longest axis of the centres keeps the tree balanced (depth ~ log2 n).
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](uint32_t a, uint32_t b) { return bounds.centres[a][axis] < bounds.centres[b][axis]; });
    // Both children are appended before either subtree is built, so they stay adjacent and the
    // parent needs only the left index. Ten triangles split into 5 and 5, then each 5 into 2 and
    // 3.
    const auto left = static_cast<uint32_t>(nodes.size());
    nodes.push_back({});
    nodes.push_back({});
    nodes[self].first = left;
    nodes[self].count = 0;
    Build(left, first, half, bounds);
    Build(left + 1, first + half, count - half, bounds);
}

bool TriangleTree::Raycast(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction, float maxT, Hit& hit) const {
    if (nodes.empty()) return false;
    // A zero component would give 0 * inf = NaN for a box face through the origin (the centre
    // ray of a camera on a grave's axis); a tiny stand-in keeps every slab test a number.
    auto inverse = [](float d) { return 1.0f / (d != 0.0f ? d : 1e-30f); };
    const glm::vec3 invD(inverse(direction.x), inverse(direction.y), inverse(direction.z));
    bool found = false;
    float best = maxT;
    uint32_t stack[64];
    int top = 0;
    float entry;
    if (!SlabHit(nodes[0].min, nodes[0].max, origin, invD, best, entry)) return false;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                const uint32_t t = order[i];
                const glm::vec3& a = mesh.positions[mesh.indices[t * 3]];
                const glm::vec3& b = mesh.positions[mesh.indices[t * 3 + 1]];
                const glm::vec3& c = mesh.positions[mesh.indices[t * 3 + 2]];
                // Moller-Trumbore, both faces.
                const glm::vec3 e1 = b - a, e2 = c - a;
                const glm::vec3 p = glm::cross(direction, e2);
                const float det = glm::dot(e1, p);
                // A determinant near zero means the ray runs parallel to the triangle or the
                // triangle has no area, and the division below would be meaningless.
                if (std::abs(det) < 1e-12f) continue;
                const float inv = 1.0f / det;
                const glm::vec3 s = origin - a;
                const float u = glm::dot(s, p) * inv;
                if (u < 0.0f || u > 1.0f) continue;
                const glm::vec3 q = glm::cross(s, e1);
                const float v = glm::dot(direction, q) * inv;
                if (v < 0.0f || u + v > 1.0f) continue;
                const float tHit = glm::dot(e2, q) * inv;
                // Hits behind or at the origin are dropped, as are those beyond the best so far; a
                // tie replaces the earlier triangle.
                if (tHit <= 0.0f || tHit > best) continue;
                best = tHit;
                hit = {tHit, static_cast<int>(t), u, v};
                found = true;
            }
            continue;
        }
        const Node& l = nodes[node.first];
        const Node& r = nodes[node.first + 1];
        float tl, tr;
        // Testing against best rather than maxT skips a subtree whose box starts beyond a hit
        // already found.
        bool hitL = SlabHit(l.min, l.max, origin, invD, best, tl);
        bool hitR = SlabHit(r.min, r.max, origin, invD, best, tr);
        // Push the farther child first so the nearer is searched first and shrinks best early.
        if (hitL && hitR && top + 2 <= 64) {
            if (tl < tr) {
                stack[top++] = node.first + 1;
                stack[top++] = node.first;
            } else {
                stack[top++] = node.first;
                stack[top++] = node.first + 1;
            }
        } else if (hitL && top < 64) {
            stack[top++] = node.first;
        } else if (hitR && top < 64) {
            stack[top++] = node.first + 1;
        }
    }
    return found;
}

}  // namespace engine
