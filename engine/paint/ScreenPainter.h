// Paints a surface layer at screen points: casts the camera's ray through the point onto the
// painted object's mesh and strokes the brush at the hit. Engine paint layer. Switched on and off
// with doPaint; PaintAt is one ray cast and one stroke, StrokeTo follows a finger from its last
// point. Assumes the object's scale is uniform (a brush radius is in world units).
#pragma once
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintSurface.h"

namespace engine {

class Camera;
class GameObject;
class TriangleTree;

class ScreenPainter : public Behaviour {
public:
    ScreenPainter();
    ~ScreenPainter() override;

    bool doPaint = true;
    std::shared_ptr<PaintSurface> surface;  // shared by the painters of one object
    int layer = 0;                          // the surface layer this painter paints
    // A second layer each stroke lays at alsoValue with the same brush (-1: none): a hose wets
    // the stone it washes.
    int alsoLayer = -1;
    uint8_t alsoValue = 255;
    PaintBrush* brush = nullptr;
    GameObject* target = nullptr;           // the object showing the surface's mesh
    Camera* camera = nullptr;               // null: the main camera

    // Paints at a screen point (rendering pixels, as the camera reads them: origin at the top-left
    // corner, y growing downwards), not as a preview,
    // at full pressure, with this painter as the stroke's owner. True when a stroke was made.
    bool PaintAt(glm::vec2 screenPoint);
    // preview: find the hit but change nothing; pressure 0..1 scales how far texels move towards
    // the brush's value.
    bool PaintAt(glm::vec2 screenPoint, bool preview, float pressure);

    // A finger's way over the object: paints along the straight line from the stroke's last point
    // to screenPoint (full pressure, not a preview), a point every kSpacing brush radii, each cast
    // onto the mesh on its own (a point off the object paints nothing), so a fast finger leaves a
    // continuous trail instead of spots. The first call of a stroke paints screenPoint alone.
    // A very long way within one frame is covered by at most kMaxPointsPerStroke points, spaced
    // further apart. True when the point at screenPoint made a stroke; lastStroke sums every
    // point's stroke.
    bool StrokeTo(glm::vec2 screenPoint);
    // The finger lifted: the next StrokeTo starts afresh where it lands.
    void EndStroke() { stroking = false; }
    bool stroking = false;  // a stroke is under way: the next StrokeTo paints from its last point
    // The brush radius in screen pixels where the painter last hit (before any hit: at the
    // object's origin); 0 without a brush, object or camera.
    float RadiusOnScreen() const;

    // Points along a stroke, in brush radii apart: close enough that the trail's edge stays
    // smooth (a half-radius step bites less than a thirtieth of the radius out of it).
    static constexpr float kSpacing = 0.5f;
    // The most points one StrokeTo paints, so a frame costs a bounded amount however far the
    // finger went. At the game's brushes (a radius of about 55 pixels at its rendering size) even
    // a flick along the whole screen's diagonal fits at half-radius steps; a longer way spaces its
    // points further apart rather than trailing behind the finger over the next frames.
    static constexpr int kMaxPointsPerStroke = 48;

    // What the last request did (for feedback and checks).
    bool lastHit = false;
    StrokeResult lastStroke;
    glm::vec3 lastHitPoint{0.0f};  // object space

    // Seconds spent in PaintAt by every painter of the run (ray cast and stroke), for the
    // runner's frame figures. Main thread only, as painting is.
    static inline double secondsPainting = 0.0;

private:
    bool PaintOnce(glm::vec2 screenPoint, bool preview, float pressure);
    // A frame's way of screen points, in order: each cast onto the mesh, then every hit painted
    // on each layer at once (one point: a single stroke). True when the last point made a stroke.
    bool PaintWay(const glm::vec2* points, int count, float pressure);
    // Casts the camera's ray through the point onto the mesh: the hit in object space and how
    // long a world unit is there; false (nothing touched) when it misses or cannot paint.
    bool Cast(glm::vec2 screenPoint, PaintBrush::Hit& out, float& objectPerWorld);
    std::vector<glm::vec2> wayPoints;      // stroke scratch, kept so a frame allocates nothing
    std::vector<PaintBrush::Hit> wayHits;
    glm::vec2 strokePoint{0.0f};
    std::unique_ptr<TriangleTree> tree;
    const Mesh* treeMesh = nullptr;
};

}  // namespace engine
