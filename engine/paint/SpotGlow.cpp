/*
 * Finds the texels a counter still reads as uncleaned and blends them towards a glow in the
 * composed texture. Find fills three lists that run in step (map entry, texel, own colour); Light
 * blends from the kept colours, so repeated calls do not pile up; Clear has the layers composed
 * again over the same entries.
 */
#include "engine/paint/SpotGlow.h"
#include <algorithm>
#include "engine/paint/PaintSurface.h"

namespace engine {

bool SpotGlow::Find(const std::shared_ptr<PaintSurface>& s, const ChangeCounter& counter) {
    // Puts an earlier glow back first, or its lit colours would be kept below as the spots' own.
    Clear();
    if (!s || counter.surface != s.get() || !counter.mask) return false;
    PaintSurface& surf = *s;
    for (size_t i = 0; i < surf.layers.size(); ++i)
        if (surf.layers[i].get() == counter.mask) layerIndex = static_cast<int>(i);
    if (layerIndex < 0) return false;
    // Left reads both, so they are set before the walk. With target 0 and threshold 10 an amount
    // of 40 is left and 8 is not; with target 255, 250 is left and 200 is not.
    target = counter.target;
    threshold = counter.threshold;
    const PaintMask& mask = *counter.mask;
    const PositionMap& map = *surf.positions;
    const auto& starts = map.cellStarts();
    const auto& all = map.entries();
    const bool startedDirty = counter.area == ChangeCounter::Area::StartedDirty;
    const uint32_t* texelOf = map.texelsOfEntries().data();
    const Rgba* out = surf.output->data();
    int x0 = surf.width(), y0 = surf.height(), x1 = -1, y1 = -1;
    for (size_t cell = 0; cell + 1 < starts.size(); ++cell) {
        // A texel with no amount reads as clean: cells the strokes have cleaned are skipped
        // without reading their texels.
        if (mask.cellNonZero[cell] == 0) continue;
        for (uint32_t e = starts[cell]; e < starts[cell + 1]; ++e) {
            if (startedDirty && mask.start[e] == 0) continue;
            if (!Left(mask.amounts[e])) continue;
            entries.push_back(e);
            texels.push_back(texelOf[e]);
            plain.push_back(out[texelOf[e]]);
            x0 = std::min<int>(x0, all[e].x);
            y0 = std::min<int>(y0, all[e].y);
            x1 = std::max<int>(x1, all[e].x);
            y1 = std::max<int>(y1, all[e].y);
        }
    }
    if (entries.empty()) {
        layerIndex = -1;
        return false;
    }
    surface = s;
    // The right and bottom edges are exclusive: a lone texel at (5, 7) gives {5, 7, 6, 8}.
    box = {x0, y0, x1 + 1, y1 + 1};
    return true;
}

void SpotGlow::Light(uint8_t glow) {
    const std::shared_ptr<PaintSurface> s = surface.lock();
    if (!s || entries.empty()) return;
    const PaintMask* mask = s->layer(layerIndex);
    if (!mask) return;
    lit = glow;
    const uint8_t* amounts = mask->amounts.data();
    Rgba* out = s->output->data();
    const uint32_t g = glow, keep = 255u - glow;
    // 127 rounds to nearest: glow 128 takes 100 towards 255 as (100 * 127 + 255 * 128 + 127) / 255
    // = 178. Alpha stays as it was.
    const uint32_t r = colour.r * g + 127u, gr = colour.g * g + 127u, b = colour.b * g + 127u;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (!Left(amounts[entries[k]])) continue;
        const Rgba p = plain[k];
        Rgba& t = out[texels[k]];
        t.r = static_cast<uint8_t>((p.r * keep + r) / 255u);
        t.g = static_cast<uint8_t>((p.g * keep + gr) / 255u);
        t.b = static_cast<uint8_t>((p.b * keep + b) / 255u);
    }
    s->output->MarkDirty(box);
}

void SpotGlow::Clear() {
    // Composed afresh: a stroke may have changed a spot since its colour was kept.
    if (const std::shared_ptr<PaintSurface> s = surface.lock(); s && lit > 0) {
        s->MakeComposer().Compose(entries.data(), static_cast<uint32_t>(entries.size()));
        s->output->MarkDirty(box);
    }
    entries.clear();
    texels.clear();
    plain.clear();
    surface.reset();
    layerIndex = -1;
    box = {};
    lit = 0;
}

}  // namespace engine
