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
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
    // The same on a map already made for this mesh at this size (shared, from PositionMapCache).
    PaintSurface(MeshPtr mesh, std::shared_ptr<const PositionMap> map, const Texture& stone);

    const PositionMap& map() const { return *positions; }
    const MeshPtr& mesh() const { return sourceMesh; }
    const TexturePtr& texture() const { return output; }
    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }
    const std::string& error() const { return positions->error(); }

    // A layer laid over the ones added before (at most 8): the picture's RGB is the dirt's colour,
    // its alpha the starting amount. Returns the layer's index, or -1 when the surface is full.
    int AddLayer(const std::string& name, const Texture& dirt);
    // Several layers in order, as AddLayer each, composed once at the end (a level's dirt). The
    // pictures are let go of as soon as their layers hold them, before the surface lays out.
    std::vector<int> AddLayers(std::vector<std::pair<std::string, Texture>> dirt);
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
    // The same over the cells of several boxes (a frame's way of brush points), each cell met
    // once however many boxes hold it, in memory order: a shape made of several brushes is
    // painted in one pass rather than once for each.
    template <class Cover, class Inside>
    StrokeResult Paint(int layerIndex, const glm::vec3* boxLo, const glm::vec3* boxHi, int boxCount, uint8_t value,
                       float pressure, Cover&& cover, Inside&& inside);

    // Lowers every amount of the layer in texel rows [firstRow, endRow) by `by` (not below 0),
    // keeping its counters current and composing only what changed: a layer that fades by itself
    // a band of rows at a time, so a frame uploads only that band. Returns the texels changed.
    int Fade(int layerIndex, uint8_t by, int firstRow, int endRow);
    // Covered texels of the layer with an amount above 0 (kept up to date by every change).
    int TexelsHeld(int layerIndex) const;

    // The mesh holder showed another mesh with the same UV layout: map it afresh and recount.
    // What was painted stays on every texel both mappings cover; a texel only the new one covers
    // starts clean (with the same layout there is none).
    void SetMesh(MeshPtr mesh);
    // Lays a layer's starting dirt back (its picture's alpha), recounting its counters.
    void ResetLayer(int layerIndex);
    // Composes every texel again (after a layer was added).
    void RecomposeAll();

private:
    friend class SpotGlow;  // lights the last dirty texels in the composed texture
    struct Composer;
    Composer MakeComposer();
    // One for the texels of one cell: only the layers with something on it there.
    Composer MakeComposer(uint32_t cell);
    // Lays the stone into the output and the looks: the surface before any layer.
    void LayStone(const Texture& stonePicture);
    // Counts each cell's texels with dirt, after the amounts were laid.
    void CountCells(PaintMask& mask);
    // Sizes the stroke scratch for the largest cell of the map.
    void SizeScratch();
    // Lists the map's cells by the bands of texel rows they reach, so a fade finds its cells at
    // once, and its grid rows' spans of non-empty cells, so a stroke passes the empty ones by.
    void ListCellsByBand();
    // What a stroke does to one amount: the amount it leaves for each amount it meets.
    void PrepareStroke(uint8_t value, float pressure);
    // Brings the layer's counters up to date from the stroke's tally of old amounts.
    void SettleCounters(PaintMask& mask);
    // The stroke over the cells that cells(visit) hands to visit(first, end, cell): both Paints.
    template <class Cells, class Cover, class Inside>
    StrokeResult PaintCells(int layerIndex, uint8_t value, float pressure, Cells&& cells, Cover&& cover, Inside&& inside);

    MeshPtr sourceMesh;
    std::shared_ptr<const PositionMap> positions;
    int surfaceWidth;
    int surfaceHeight;
    // By entry, side by side: the stone, then each layer's look, so composing a texel reads one
    // short run of memory. The layers' pictures are let go once laid out here: a look is all a
    // layer needs of its picture. The texels no entry covers keep the stone in the output.
    std::vector<uint32_t> looks;
    TexturePtr output;
    std::vector<std::unique_ptr<PaintMask>> layers;
    // Stroke scratch, kept between strokes so a stroke allocates nothing.
    std::vector<uint32_t> changedInCell;  // entries of the cell at hand the stroke changed
    uint8_t afterOf[256] = {};            // the amount left where the stroke met each amount
    std::vector<uint32_t> fadedInBand;    // entries a fade changed, kept between fades
    // The non-empty cells a fade looks through: for each band of kBandRows texel rows, the
    // cells with texels in it, in memory order (cellsOfBand[bandStart[b]..bandStart[b + 1])).
    static constexpr int kBandRows = 32;
    std::vector<uint32_t> bandStart;
    std::vector<uint32_t> cellsOfBand;
    std::vector<PositionMap::RowSpan> rowSpans;  // the map's, for strokes of several boxes
    // Texels the stroke changed by their old amount, apart for those that started clean (0) and
    // dirty (1): the new amount follows from the old one, so this is all a counter needs. Two
    // tallies taken in turn, so a run of equal amounts does not wait on one counter; both are
    // zero between strokes.
    uint32_t changedFrom[2][2][256] = {};
};

// Lays the layers over the stone for one texel: each layer blends its colour in by its amount.
// A layer with nothing on a texel blends in nothing (the sum gives the colour below exactly), so
// a composer may leave out the layers a whole cell holds nothing of.
struct PaintSurface::Composer {
    static constexpr int kMaxLayers = 8;
    const uint32_t* looks;  // by entry, stride apart: the stone, then each layer's look
    uint32_t stride;
    const uint32_t* texelOf;
    Rgba* out;
    const uint8_t* amounts[kMaxLayers];  // the layers blended, lowest first
    uint32_t slots[kMaxLayers];          // where each one's look lies in an entry's run
    int count;

    // A look is kept as four bytes, r g b a from the lowest. To blend, its colour is spread into
    // 16-bit lanes of one word, so each layer costs two multiplies; (t + (t >> 8)) >> 8 with
    // t = x + 128 is x / 255 rounded, exactly, for every x up to 255 * 255. The composed colour
    // keeps the stone's alpha.
    static uint32_t Pack(Rgba c) {
        return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
    }
    static Rgba Unpack(uint32_t c) {
        return {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                static_cast<uint8_t>(c >> 24)};
    }
    static uint64_t Spread(uint32_t c) {
        const uint64_t x = c;
        return (x & 0xffu) | ((x & 0xff00u) << 8) | ((x & 0xff0000u) << 16);
    }
    template <int N>
    static Rgba Blend(const uint32_t* look, const uint8_t* const* amounts, const uint32_t* slots, uint32_t entry) {
        const uint32_t c = look[0];
#if defined(__SSE2__)
        // The same sums in the 16-bit lanes of a vector register, a lane a channel: every sum
        // stays below 65536 (at most 255 * 255 + 128 + 254), so the lanes never carry.
        const __m128i zero = _mm_setzero_si128();
        const __m128i most = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
        __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero);
        for (int i = 0; i < N; ++i) {
            const __m128i a = _mm_set1_epi16(static_cast<short>(amounts[i][entry]));
            const __m128i l = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(look[slots[i]])), zero);
            const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(v, _mm_sub_epi16(most, a)), _mm_mullo_epi16(l, a)), half);
            v = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        }
        const auto blended = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero)));
        return Unpack((blended & 0x00ffffffu) | (c & 0xff000000u));
#else
        constexpr uint64_t kLanes = 0x000000ff00ff00ffull;
        constexpr uint64_t kHalf = 0x0000008000800080ull;
        uint64_t v = Spread(c);
        for (int i = 0; i < N; ++i) {
            const uint64_t a = amounts[i][entry];  // no branch: a clean layer blends in nothing
            const uint64_t t = v * (255u - a) + Spread(look[slots[i]]) * a + kHalf;
            v = ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
        }
        return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 32),
                static_cast<uint8_t>(c >> 24)};
#endif
    }

    // Composes the listed entries [first, n) (every entry when list is null).
    template <int N>
    void ComposeList(const uint32_t* list, uint32_t first, uint32_t n) const {
        // Locals, so the pointers stay in registers across the texels.
        const uint32_t* lk = looks;
        const size_t st = stride;
        const uint32_t* to = texelOf;
        Rgba* o = out;
        const uint8_t* am[N > 0 ? N : 1] = {};
        uint32_t sl[N > 0 ? N : 1] = {};
        for (int i = 0; i < N; ++i) {
            am[i] = amounts[i];
            sl[i] = slots[i];
        }
        for (uint32_t k = first; k < n; ++k) {
            const uint32_t e = list ? list[k] : k;
            if (list && k + 8 < n) {
                // A list jumps about the surface: its texels' looks are asked for ahead.
                const uint32_t ahead = list[k + 8];
                __builtin_prefetch(lk + ahead * st);
                __builtin_prefetch(o + to[ahead], 1);
            }
            o[to[e]] = Blend<N>(lk + e * st, am, sl, e);
        }
    }
    void Compose(const uint32_t* list, uint32_t n, uint32_t first = 0) const {
        switch (count) {  // the layer count fixed at compile time, so the layers' loop unrolls
            case 0: ComposeList<0>(list, first, n); break;
            case 1: ComposeList<1>(list, first, n); break;
            case 2: ComposeList<2>(list, first, n); break;
            case 3: ComposeList<3>(list, first, n); break;
            case 4: ComposeList<4>(list, first, n); break;
            case 5: ComposeList<5>(list, first, n); break;
            case 6: ComposeList<6>(list, first, n); break;
            case 7: ComposeList<7>(list, first, n); break;
            default: ComposeList<8>(list, first, n); break;
        }
    }
};

inline PaintSurface::Composer PaintSurface::MakeComposer() {
    Composer c{looks.data(), static_cast<uint32_t>(layers.size() + 1), positions->texelsOfEntries().data(), output->data(),
               {}, {}, 0};
    for (size_t i = 0; i < layers.size() && i < Composer::kMaxLayers; ++i) {
        c.amounts[c.count] = layers[i]->amounts.data();
        c.slots[c.count++] = static_cast<uint32_t>(i + 1);
    }
    return c;
}

inline PaintSurface::Composer PaintSurface::MakeComposer(uint32_t cell) {
    Composer c = MakeComposer();
    c.count = 0;
    for (size_t i = 0; i < layers.size() && i < Composer::kMaxLayers; ++i) {
        if (layers[i]->cellNonZero[cell] == 0) continue;
        c.amounts[c.count] = layers[i]->amounts.data();
        c.slots[c.count++] = static_cast<uint32_t>(i + 1);
    }
    return c;
}

template <class Cover, class Inside>
StrokeResult PaintSurface::Paint(int layerIndex, glm::vec3 boxLo, glm::vec3 boxHi, uint8_t value, float pressure,
                                 Cover&& cover, Inside&& inside) {
    return PaintCells(
        layerIndex, value, pressure, [&](auto&& visit) { positions->ForCellsInBox(boxLo, boxHi, visit); }, cover, inside);
}

template <class Cover, class Inside>
StrokeResult PaintSurface::Paint(int layerIndex, const glm::vec3* boxLo, const glm::vec3* boxHi, int boxCount,
                                 uint8_t value, float pressure, Cover&& cover, Inside&& inside) {
    return PaintCells(
        layerIndex, value, pressure, [&](auto&& visit) { positions->ForCellsInBoxes(boxLo, boxHi, boxCount, rowSpans.data(), visit); },
        cover, inside);
}

template <class Cells, class Cover, class Inside>
StrokeResult PaintSurface::PaintCells(int layerIndex, uint8_t value, float pressure, Cells&& cells, Cover&& cover,
                                      Inside&& inside) {
    StrokeResult result;
    PaintMask* mask = layer(layerIndex);
    if (!mask || !(pressure > 0.0f)) return result;
    PrepareStroke(value, pressure);
    const PositionMap::Entry* entries = positions->entries().data();
    uint8_t* amounts = mask->amounts.data();
    const uint8_t* start = mask->start.data();
    uint32_t* changed = changedInCell.data();
    const uint8_t* afterOf_ = afterOf;
    uint32_t(*from)[2][256] = changedFrom;
    int x0 = surfaceWidth, y0 = surfaceHeight, x1 = -1, y1 = -1;
    cells([&](uint32_t first, uint32_t end, uint32_t cell) {
        // A cell already all at the stroke's amount stays so, at any pressure: skipped without
        // touching its texels (a clean cell under a cleaning stroke, a wet one under the hose).
        if (value == 0 && mask->cellNonZero[cell] == 0) return;
        if (value == 255 && mask->cellFull[cell] == end - first) return;
        const CellCover covered = cover(positions->cellShape(cell));
        if (covered == CellCover::Outside) return;
        // First the amounts, then the texels they changed are composed in one go. The pointers
        // are copied here, so writing an amount does not make the loop read them again.
        uint8_t* const am = amounts;
        const uint8_t* const st = start;
        const uint8_t* const to = afterOf_;
        uint32_t* const ch = changed;
        uint32_t(*const tally)[2][256] = from;
        uint32_t n = 0;
        int nonZero = 0, full = 0;
        auto take = [&](uint32_t e, uint8_t before, uint8_t after) {
            am[e] = after;
            nonZero += static_cast<int>(after != 0) - static_cast<int>(before != 0);
            full += static_cast<int>(after == 255) - static_cast<int>(before == 255);
            ++tally[n & 1][st[e] != 0][before];
            ch[n++] = e;
        };
        if (covered == CellCover::Inside) {
            for (uint32_t e = first; e < end; ++e) {
                const uint8_t before = am[e], after = to[before];
                if (after != before) take(e, before, after);
            }
        } else {
            for (uint32_t e = first; e < end; ++e) {
                const uint8_t before = am[e], after = to[before];
                if (after != before && inside(e)) take(e, before, after);
            }
        }
        if (n == 0) return;
        mask->cellNonZero[cell] = static_cast<uint32_t>(static_cast<int>(mask->cellNonZero[cell]) + nonZero);
        mask->held += nonZero;
        mask->cellFull[cell] = static_cast<uint32_t>(static_cast<int>(mask->cellFull[cell]) + full);
        MakeComposer(cell).Compose(changed, n);
        result.texelsChanged += static_cast<int>(n);
        const PositionMap::TexelBox& b = positions->cellTexels(cell);
        if (n == end - first) {
            x0 = std::min<int>(x0, b.x0);
            y0 = std::min<int>(y0, b.y0);
            x1 = std::max<int>(x1, b.x1);
            y1 = std::max<int>(y1, b.y1);
        } else if (b.x0 < x0 || b.y0 < y0 || b.x1 > x1 || b.y1 > y1) {  // else nothing in it can widen the rectangle
            for (uint32_t k = 0; k < n; ++k) {
                const int x = entries[changed[k]].x, y = entries[changed[k]].y;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    });
    if (result.texelsChanged > 0) {
        SettleCounters(*mask);
        result.rect = {x0, y0, x1 + 1, y1 + 1};
        output->MarkDirty(result.rect);
    }
    return result;
}

}  // namespace engine
