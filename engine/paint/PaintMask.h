// One paintable layer of a surface: an amount per covered texel (0 none, 255 full) of a look (an
// RGB colour per texel) laid over what is below. Engine paint layer. Amounts are kept in the position
// map's entry order (texels near each other on the mesh lie together in memory, so a stroke reads a
// few contiguous runs) and change only through the surface's strokes, which keep the counters
// watching the layer current stroke by stroke.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/render/Texture.h"

namespace engine {

class ChangeCounter;

class PaintMask {
public:
    explicit PaintMask(std::string layerName) : name(std::move(layerName)) {}
    ~PaintMask();
    PaintMask(const PaintMask&) = delete;
    PaintMask& operator=(const PaintMask&) = delete;

    std::string name;
    // Amounts by entry of the surface's position map.
    uint8_t amountOfEntry(uint32_t entry) const { return amounts[entry]; }
    const std::vector<uint8_t>& allAmounts() const { return amounts; }

private:
    friend class PaintSurface;
    friend class ChangeCounter;
    friend class SpotGlow;
    std::vector<uint8_t> amounts;
    std::vector<uint8_t> start;     // by entry: the starting amount (the picture's alpha)
    uint8_t startAmount(uint32_t entry) const { return start[entry]; }
    std::vector<uint32_t> cellNonZero;  // per grid cell: texels with an amount above 0
    std::vector<uint32_t> cellFull;     // per grid cell: texels at the full amount (255)
    int held = 0;                       // texels with an amount above 0, all cells together
    std::vector<ChangeCounter*> counters;
};

}  // namespace engine
