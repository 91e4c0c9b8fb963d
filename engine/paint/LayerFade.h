// Fades a layer of a paint surface back to nothing by itself, a band of texel rows a frame, so
// the cost of a frame is that band (its lookups, the texels it changes and one upload of the
// band) whatever the surface holds; a layer with nothing on it costs one look at the tallies.
// Engine paint layer. Game time: it waits while the scene is held.
#pragma once
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/paint/PaintSurface.h"

namespace engine {

class LayerFade : public Behaviour {
public:
    std::shared_ptr<PaintSurface> surface;
    int layer = 0;
    float seconds = 3.0f;      // how long a full amount takes to fade away
    float passSeconds = 0.5f;  // how long one pass over every row takes

    // The layer still holds something somewhere.
    bool holding() const { return surface && surface->TexelsHeld(layer) > 0; }

    void Update() override;

private:
    double rowsOwed = 0.0;
    int nextRow = 0;
};

}  // namespace engine
