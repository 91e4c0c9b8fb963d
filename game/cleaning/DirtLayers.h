// The starting dirt of a level's three layers: each covered texel of the grave's texture gets the
// layer's colour, and on faces turned to the player an amount from the layer's mask or noise
// pattern, with the spots a level's seed scatters laid over it. Game layer, cleaning.
// Every texel is worked out on its own, so the texels are shared out among worker threads in
// runs of grid cells; the pictures come out the same however many workers draw them.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/paint/PositionMap.h"
#include "engine/render/Texture.h"
#include "game/cleaning/CleaningRig.h"

// A smooth 3D noise in 0..1 from a lattice of hashed values, so dirt patches run on across seams.
float LatticeNoise(glm::vec3 p, int seed);

// A patch the seed scatters over a layer: lichen rosettes on the moss, bird droppings on the
// grime, dried water rings in the dust. A ring darkens only its rim.
struct DirtSpot {
    glm::vec3 centre;
    float radius;
    glm::vec3 colour;
    bool ring;
};

// The spots of layer layerIndex (0 moss, 1 grime, 2 dust), each centred on a covered texel.
std::vector<DirtSpot> ScatterSpots(int layerIndex, int seed, const engine::PositionMap& map);

// One layer to draw: its definition, its mask (null: the noise pattern) and its spots.
struct DirtLayerJob {
    CleaningLayerDef def;
    const engine::Texture* mask = nullptr;
    std::vector<DirtSpot> spots;
};

// The pictures of the layers in the order of jobs, each map.width() x map.height() (colour on
// every covered texel, alpha the starting dirt); view points from the grave towards the player.
// workers 1 draws them all on the calling thread.
std::vector<engine::Texture> DrawDirtLayers(const std::vector<DirtLayerJob>& jobs, const engine::PositionMap& map,
                                            glm::vec3 view, unsigned workers);

// How many threads a level load draws its dirt with: the machine's cores, a few at least.
unsigned DirtWorkers();
