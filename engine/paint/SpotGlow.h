// The texels a change counter's layer still has to have cleaned, lit up in the surface's composed
// texture so that the last dirty spots can be found. Engine paint layer. Find() walks only the grid cells that still
// hold the layer's amount (once) and keeps the spots' own colours; each Light() then blends those
// texels alone, without composing the layers again, and marks only their rectangle for upload. Holds the surface weakly: a surface gone with its scene is simply forgotten.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/render/Texture.h"

namespace engine {

class ChangeCounter;
class PaintSurface;

class SpotGlow {
public:
    // What the spots are blended towards at full glow: a warm candle light.
    Rgba colour{255, 232, 150, 255};

    // Takes the texels of counter's layer that it does not yet read as clean (on the surface the
    // counter watches). False, with nothing held, when the counter watches another surface or
    // nothing is left to find.
    bool Find(const std::shared_ptr<PaintSurface>& surface, const ChangeCounter& counter);
    // The spots still left blended by glow / 255 from their own colour towards the glow colour
    // (0 shows their own colour again); a spot cleaned since it was found is left as the stroke
    // painted it.
    void Light(uint8_t glow);
    // Gives the spots their own colour back, composed afresh from the layers, and forgets them.
    void Clear();

    bool active() const { return !entries.empty() && !surface.expired(); }
    size_t spotCount() const { return entries.size(); }
    const TexelRect& rect() const { return box; }
    uint8_t glow() const { return lit; }

private:
    std::weak_ptr<PaintSurface> surface;
    int layerIndex = -1;
    uint8_t target = 0;
    uint8_t threshold = 0;
    std::vector<uint32_t> entries;  // by the surface's position-map entry
    std::vector<uint32_t> texels;   // the same spots by texel of the composed texture
    std::vector<Rgba> plain;        // their own colour when found
    TexelRect box;
    uint8_t lit = 0;
    bool Differs(uint8_t amount) const {
        const int d = static_cast<int>(amount) - static_cast<int>(target);
        return (d < 0 ? -d : d) > threshold;
    }
    // Still to clean: the counter reads the texel otherwise than it reads a clean one (a counter
    // of the dirt left counts it; one of the dirt taken away does not yet).
    bool Left(uint8_t amount) const { return Differs(amount) != Differs(0); }
};

}  // namespace engine
