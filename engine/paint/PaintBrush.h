// The brushes of the painting package: a shape in world units that selects the texels a stroke
// paints around a hit point on the surface. Engine paint layer. A brush is a component so scenes can
// hold it by reference and change its radius; it keeps no state between strokes (only scratch).
#pragma once
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/paint/PaintSurface.h"

namespace engine {

class PaintBrush : public Component {
public:
    float radius = 0.25f;  // world units
    uint8_t value = 0;     // the amount a stroke leaves (0: the layer is wiped away)

    // One stroke on layer of surface at hitPoint with surface normal hitNormal, both in the
    // surface's object space; objectPerWorld turns world lengths into object lengths (the inverse
    // of the object's uniform scale).
    virtual StrokeResult Stroke(PaintSurface& surface, int layer, glm::vec3 hitPoint, glm::vec3 hitNormal,
                                float objectPerWorld, float pressure) const = 0;

    // Where a frame's way met the surface, in its object space.
    struct Hit {
        glm::vec3 point;
        glm::vec3 normal;
    };
    // The strokes at every hit of a frame's way, as Stroke at each in turn would leave the layer;
    // the result counts each changed texel once. This one strokes each in turn; a brush whose
    // strokes can be laid at once overrides it.
    virtual StrokeResult StrokeAll(PaintSurface& surface, int layer, const Hit* hits, int hitCount, float objectPerWorld,
                                   float pressure) const;
};

// Paints every texel whose position lies within radius of the hit point, wherever it faces.
class SphereBrush : public PaintBrush {
public:
    StrokeResult Stroke(PaintSurface& surface, int layer, glm::vec3 hitPoint, glm::vec3 hitNormal,
                        float objectPerWorld, float pressure) const override;
    // At full pressure the way's spheres are painted as one shape, their union: each texel is
    // looked at once however many spheres hold it (a fast finger's spheres overlap by half).
    StrokeResult StrokeAll(PaintSurface& surface, int layer, const Hit* hits, int hitCount, float objectPerWorld,
                           float pressure) const override;

private:
    mutable std::vector<glm::vec3> boxLo, boxHi;  // stroke scratch, kept so a frame allocates nothing
    mutable std::vector<int> partly;              // the spheres that hold part of the cell at hand
};

// Projects a disc of radius along the hit normal: paints the texels that face the disc, lie within
// radius of its axis and no further than depth from its plane.
class DecalBrush : public PaintBrush {
public:
    float depth = 0.25f;  // world units either side of the disc's plane
    StrokeResult Stroke(PaintSurface& surface, int layer, glm::vec3 hitPoint, glm::vec3 hitNormal,
                        float objectPerWorld, float pressure) const override;
};

}  // namespace engine
