/*
 * Turns points on the screen into brush strokes on a mesh's paint surface. A point becomes a
 * camera ray, cast in the target's object space against a triangle tree, and the hits go to the
 * brush together. PaintAt handles a single point, while StrokeTo fills the way from the point of
 * the call before, kept in strokePoint. Each hit also leaves lastHitPoint, from which the next
 * StrokeTo measures its spacing.
 */
#include "engine/paint/ScreenPainter.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/physics/TriangleTree.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ScreenPainter::ScreenPainter() = default;
ScreenPainter::~ScreenPainter() = default;

bool ScreenPainter::PaintAt(glm::vec2 screenPoint) { return PaintAt(screenPoint, false, 1.0f); }

bool ScreenPainter::PaintAt(glm::vec2 screenPoint, bool preview, float pressure) {
    const auto started = std::chrono::steady_clock::now();
    const bool stroked = PaintOnce(screenPoint, preview, pressure);
    // A running total over calls; previews and misses count too.
    secondsPainting += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return stroked;
}

bool ScreenPainter::StrokeTo(glm::vec2 screenPoint) {
    const auto started = std::chrono::steady_clock::now();
    int points = 1;
    // Spaced by the brush's size where the way starts (the stone is nearly flat to the camera).
    if (const float radiusPx = stroking ? RadiusOnScreen() : 0.0f; radiusPx > 0.0f) {
        const float length = glm::length(screenPoint - strokePoint);
        // With kSpacing * radiusPx at 5 pixels, a way of 23 gives ceil(4.6) = 5 points, 4.6 pixels
        // apart. A finger that has not moved gives 0, raised to 1, and a very fast one is capped,
        // which spreads its points wider. A value that is not finite leaves the single point, as
        // converting it to int would be undefined.
        const float steps = std::ceil(length / (kSpacing * radiusPx));
        if (std::isfinite(steps)) points = static_cast<int>(std::clamp(steps, 1.0f, static_cast<float>(kMaxPointsPerStroke)));
    }
    // The way starts just after the point painted last frame and ends under the finger.
    const glm::vec2 from = stroking ? strokePoint : screenPoint;
    wayPoints.clear();
    for (int k = 1; k <= points; ++k)
        wayPoints.push_back(from + (screenPoint - from) * (static_cast<float>(k) / static_cast<float>(points)));
    const bool stroked = PaintWay(wayPoints.data(), static_cast<int>(wayPoints.size()), 1.0f);
    // Set even when every point missed, so a finger that left the mesh and comes back is joined
    // from where it last was.
    stroking = true;
    strokePoint = screenPoint;
    secondsPainting += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return stroked;
}

// Returns whether the last point hit, not whether anything was painted: a way that runs off the
// mesh paints its earlier hits and still returns false.
bool ScreenPainter::PaintWay(const glm::vec2* points, int count, float pressure) {
    // Every point is cast first, then each layer is painted once along all the hits: what the
    // points' strokes one by one would leave, with each texel looked at once.
    wayHits.clear();
    bool lastOnes = false;
    float objectPerWorld = 1.0f;
    for (int k = 0; k < count; ++k) {
        PaintBrush::Hit hit;
        lastOnes = Cast(points[k], hit, objectPerWorld);
        if (lastOnes) wayHits.push_back(hit);
    }
    // lastHit and lastHitPoint stay those of the point under the finger (the last one).
    lastHit = lastOnes;
    lastStroke = {};
    if (wayHits.empty()) return false;
    const int n = static_cast<int>(wayHits.size());
    // surface and brush need no check here, because Cast reports a hit only when both are set.
    lastStroke = brush->StrokeAll(*surface, layer, wayHits.data(), n, objectPerWorld, pressure);
    // The same hits go to a second layer with the brush's value swapped for alsoValue and put back
    // afterwards. lastStroke keeps the result of the first layer only. A negative alsoLayer turns
    // this off.
    if (alsoLayer >= 0) {
        const uint8_t value = brush->value;
        brush->value = alsoValue;
        brush->StrokeAll(*surface, alsoLayer, wayHits.data(), n, objectPerWorld, pressure);
        brush->value = value;
    }
    return lastOnes;
}

// Projects the last hit and a point one brush radius to the camera's right of it, and takes the
// distance between them: 300 and 340 pixels across at the same height give 40. Returns 0 when it
// cannot tell, and StrokeTo then paints one point.
float ScreenPainter::RadiusOnScreen() const {
    const Camera* cam = camera ? camera : Camera::main();
    if (!cam || !brush || !target) return 0.0f;
    const glm::vec3 world = glm::vec3(target->transform()->localToWorldMatrix() * glm::vec4(lastHitPoint, 1.0f));
    const glm::vec3 centre = cam->WorldToScreenPoint(world);
    const glm::vec3 edge = cam->WorldToScreenPoint(world + cam->transform()->right() * brush->radius);
    const float px = glm::length(glm::vec2(edge) - glm::vec2(centre));
    return std::isfinite(px) ? px : 0.0f;
}

bool ScreenPainter::Cast(glm::vec2 screenPoint, PaintBrush::Hit& out, float& objectPerWorld) {
    if (!doPaint || !surface || !brush || !target) return false;
    Camera* cam = camera ? camera : Camera::main();
    if (!cam) return false;
    // The holder may show another mesh of the same layout now (the grave's washing mesh).
    if (auto* filter = target->GetComponent<MeshFilter>(); filter && filter->mesh() && filter->mesh() != surface->mesh())
        surface->SetMesh(filter->mesh());
    const MeshPtr& mesh = surface->mesh();
    if (!mesh || mesh->triangleCount() == 0) return false;
    // Built at the first cast and again when the surface shows another mesh object; the two are
    // compared by address.
    if (!tree || treeMesh != mesh.get()) {
        tree = std::make_unique<TriangleTree>(*mesh);
        treeMesh = mesh.get();
    }

    const Ray ray = cam->ScreenPointToRay(screenPoint);
    const Transform* t = target->transform();
    const glm::mat4 toLocal = t->worldToLocalMatrix();
    // w = 1 lets the matrix move the origin, while w = 0 keeps its translation out of the
    // direction. dir is not made unit length again, and hit.t counts in multiples of it.
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 dir = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    TriangleTree::Hit hit;
    if (!tree->Raycast(*mesh, origin, dir, INFINITY, hit)) return false;

    const uint32_t* idx = &mesh->indices[static_cast<size_t>(hit.triangle) * 3];
    const glm::vec3 a = mesh->positions[idx[0]], b = mesh->positions[idx[1]], c = mesh->positions[idx[2]];
    out.point = origin + dir * hit.t;
    // The face's own normal, not made unit length. For a ray along (0, 0, -1), a normal of (0, 0,
    // -2) gives a dot of 2 and is turned to (0, 0, 2).
    out.normal = glm::cross(b - a, c - a);
    if (glm::dot(out.normal, dir) > 0.0f) out.normal = -out.normal;  // the side the ray came from
    // A miss returns before this, so the place of the last hit stays for RadiusOnScreen.
    lastHitPoint = out.point;

    const glm::vec3 s = glm::abs(t->lossyScale());
    // The mean of the three axes stands for the whole scale: (1, 2, 3) gives 2, so 0.5 object
    // units per world unit. A scale near zero falls back to 1 rather than dividing by it.
    const float scale = (s.x + s.y + s.z) / 3.0f;
    objectPerWorld = scale > 1e-6f ? 1.0f / scale : 1.0f;
    return true;
}

bool ScreenPainter::PaintOnce(glm::vec2 screenPoint, bool preview, float pressure) {
    if (!preview) return PaintWay(&screenPoint, 1, pressure);
    // A preview casts without painting, so the last stroke is emptied, but the hit point is still
    // updated.
    lastStroke = {};
    PaintBrush::Hit hit;
    float objectPerWorld = 1.0f;
    lastHit = Cast(screenPoint, hit, objectPerWorld);
    return lastHit;
}

}  // namespace engine
