// A paintable mesh texture: the clean stone below, mask layers of dirt above, and the composed
// texture a mesh renderer shows. Engine paint layer. A stroke changes the texels of one layer that
// its shape selects, recomposes exactly those texels, tells the layer's counters, and marks the
// changed rectangle dirty so only it is uploaded. Costs the texels near the stroke, never the texture.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PositionMap.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct StrokeResult {
    int texelsChanged = 0;
    TexelRect rect;  // bounding rectangle of the changed texels (empty when none changed)
};

class PaintSurface {
public:
    // The surface of mesh at width x height texels over the stone picture (resampled to that size
    // when it differs). width/height 0 take the stone's size.
    PaintSurface(MeshPtr mesh, const Texture& stone, int width = 0, int height = 0);

    const PositionMap& map() const { return *positions; }
    const MeshPtr& mesh() const { return sourceMesh; }
    const TexturePtr& texture() const { return output; }
    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }
    const std::string& error() const { return positions->error(); }

    // A layer laid over the ones added before (at most 8): the picture's RGB is the dirt's colour,
    // its alpha the starting amount. Returns the layer's index, or -1 when the surface is full.
    int AddLayer(const std::string& name, const Texture& dirt);
    int layerCount() const { return static_cast<int>(layers.size()); }
    PaintMask* layer(int index) const;
    // A layer's amount at a texel (0 where the mesh does not cover the texture).
    uint8_t AmountAt(int layerIndex, int x, int y) const;

    // How a brush's shape meets a grid cell: all its texels outside, some, or all inside.
    enum class CellCover { Outside, Partly, Inside };

    // Paints amount `value` into layer over the covered texels inside the box for which
    // inside(entryIndex) holds, asking cover(cellShape) first so whole cells are taken or skipped;
    // pressure 0..1 blends from the old amount towards value.
    template <class Cover, class Inside>
    StrokeResult Paint(int layerIndex, glm::vec3 boxLo, glm::vec3 boxHi, uint8_t value, float pressure, Cover&& cover,
                       Inside&& inside);

    // The mesh holder showed another mesh with the same UV layout: map it afresh and recount.
    void SetMesh(MeshPtr mesh);
    // Lays a layer's starting dirt back (its picture's alpha), recounting its counters.
    void ResetLayer(int layerIndex);
    // Composes every texel again (after a layer was added).
    void RecomposeAll();

private:
    struct Composer;
    Composer MakeComposer();
    void FillFromPicture(PaintMask& mask, const PositionMap* previous);
    void RemapEntries();
    void SetAmount(PaintMask& mask, uint32_t entry, uint32_t cell, uint8_t after);

    MeshPtr sourceMesh;
    std::unique_ptr<PositionMap> positions;
    int surfaceWidth;
    int surfaceHeight;
    std::vector<Rgba> stone;       // by texel
    std::vector<Rgba> stoneEntry;  // by entry of the position map
    TexturePtr output;
    std::vector<std::unique_ptr<PaintMask>> layers;
};

// Lays the layers over the stone for one texel: each layer blends its colour in by its amount.
struct PaintSurface::Composer {
    static constexpr int kMaxLayers = 8;
    const Rgba* stone;
    Rgba* out;
    const uint8_t* amounts[kMaxLayers];
    const Rgba* looks[kMaxLayers];
    int count;

    // The three channels ride in 16-bit lanes of one word, so each layer costs two multiplies;
    // (t + (t >> 8)) >> 8 with t = x + 128 is x / 255 rounded, exactly, for every x up to 255 * 255.
    static uint64_t Pack(Rgba c) { return uint64_t(c.r) | (uint64_t(c.g) << 16) | (uint64_t(c.b) << 32); }
    void Compose(uint32_t entry, uint32_t texel) const {
        constexpr uint64_t kLanes = 0x000000ff00ff00ffull;
        constexpr uint64_t kHalf = 0x0000008000800080ull;
        const Rgba c = stone[entry];
        uint64_t v = Pack(c);
        for (int i = 0; i < count; ++i) {
            const uint64_t a = amounts[i][entry];  // no branch: a clean layer blends in nothing
            const uint64_t t = v * (255u - a) + Pack(looks[i][entry]) * a + kHalf;
            v = ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
        }
        out[texel] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 32), c.a};
    }
};

inline PaintSurface::Composer PaintSurface::MakeComposer() {
    Composer c{stoneEntry.data(), output->data(), {}, {}, 0};
    for (const auto& l : layers) {
        if (c.count == Composer::kMaxLayers) break;
        c.amounts[c.count] = l->amounts.data();
        c.looks[c.count] = l->look.data();
        ++c.count;
    }
    return c;
}

template <class Cover, class Inside>
StrokeResult PaintSurface::Paint(int layerIndex, glm::vec3 boxLo, glm::vec3 boxHi, uint8_t value, float pressure,
                                 Cover&& cover, Inside&& inside) {
    StrokeResult result;
    PaintMask* mask = layer(layerIndex);
    if (!mask || !(pressure > 0.0f)) return result;
    if (pressure > 1.0f) pressure = 1.0f;
    const bool full = pressure >= 1.0f;
    const auto& entries = positions->entries();
    const Composer composer = MakeComposer();
    uint8_t* amounts = mask->amounts.data();
    const int w = surfaceWidth;
    int x0 = w, y0 = surfaceHeight, x1 = -1, y1 = -1;
    positions->ForCellsInBox(boxLo, boxHi, [&](uint32_t first, uint32_t end, uint32_t cell) {
        // A clean cell stays clean under a cleaning stroke: skip it without touching its texels.
        if (value == 0 && mask->cellNonZero[cell] == 0) return;
        const CellCover covered = cover(positions->cellShape(cell));
        if (covered == CellCover::Outside) return;
        const bool whole = covered == CellCover::Inside;
        for (uint32_t e = first; e < end; ++e) {
            const uint8_t before = amounts[e];
            if (before == value || (!whole && !inside(e))) continue;
            uint8_t after = value;
            if (!full) {
                float blended = before + (static_cast<float>(value) - before) * pressure;
                after = static_cast<uint8_t>(blended + 0.5f);
                if (after == before) continue;
            }
            SetAmount(*mask, e, cell, after);
            const int x = entries[e].x, y = entries[e].y;
            composer.Compose(e, static_cast<uint32_t>(y * w + x));
            ++result.texelsChanged;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    });
    if (result.texelsChanged > 0) {
        result.rect = {x0, y0, x1 + 1, y1 + 1};
        output->MarkDirty(result.rect);
    }
    return result;
}

inline void PaintSurface::SetAmount(PaintMask& mask, uint32_t entry, uint32_t cell, uint8_t after) {
    const uint8_t before = mask.amounts[entry];
    mask.amounts[entry] = after;
    if ((before != 0) != (after != 0)) {
        if (after == 0) --mask.cellNonZero[cell];
        else ++mask.cellNonZero[cell];
    }
    for (ChangeCounter* c : mask.counters) c->Changed(before, after, mask.look[entry].a != 0);
}

}  // namespace engine
