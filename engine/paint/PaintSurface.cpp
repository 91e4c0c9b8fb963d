#include "engine/paint/PaintSurface.h"
#include <algorithm>
#include <array>
#include <future>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Paint surfaces are also built outside a running engine (content checks, benchmarks).
void Report(const std::string& message) {
    if (Engine::HasCurrent()) Debug::LogError(message);
}

// A picture's texels at the surface's size: its own texels when the size matches, else a
// nearest-texel copy into scratch.
const Rgba* TexelsAtSize(const Texture& src, int w, int h, std::vector<Rgba>& scratch) {
    if (src.width == w && src.height == h) return src.data();
    scratch.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        int sy = std::min(src.height - 1, static_cast<int>((y + 0.5) * src.height / h));
        for (int x = 0; x < w; ++x) {
            int sx = std::min(src.width - 1, static_cast<int>((x + 0.5) * src.width / w));
            scratch[static_cast<size_t>(y) * w + x] = src.At(sx, sy);
        }
    }
    return scratch.data();
}

// How many workers lay out, compose and lay new layers over a whole surface.
constexpr size_t kParts = 8;

// Runs work(first, end) over [0, count) in kParts parts side by side; each part writes only its
// own run of entries (or cells).
template <class Work>
void InParts(size_t count, Work&& work) {
    const size_t part = (count + kParts - 1) / kParts;
    std::vector<std::future<void>> parts;
    for (size_t p = 1; p < kParts; ++p)
        parts.push_back(std::async(std::launch::async, [&work, count, part, p] {
            work(std::min(count, p * part), std::min(count, (p + 1) * part));
        }));
    work(size_t{0}, std::min(count, part));
    for (auto& f : parts) f.get();
}
}  // namespace

PaintMask::~PaintMask() {
    for (ChangeCounter* c : counters) {
        c->mask = nullptr;
        c->surface = nullptr;
    }
}

PaintSurface::PaintSurface(MeshPtr mesh, const Texture& stonePicture, int width, int height)
    : sourceMesh(std::move(mesh)),
      surfaceWidth(width > 0 ? width : stonePicture.width),
      surfaceHeight(height > 0 ? height : stonePicture.height) {
    static const Mesh kEmpty;
    positions = std::make_unique<PositionMap>(sourceMesh ? *sourceMesh : kEmpty, surfaceWidth, surfaceHeight);
    if (!sourceMesh) Report("PaintSurface: no mesh given; nothing can be painted");
    else if (!positions->error().empty()) Report("PaintSurface: " + positions->error());
    LayStone(stonePicture);
}

PaintSurface::PaintSurface(MeshPtr mesh, std::shared_ptr<const PositionMap> map, const Texture& stonePicture)
    : sourceMesh(std::move(mesh)), positions(std::move(map)), surfaceWidth(positions->width()),
      surfaceHeight(positions->height()) {
    if (!positions->error().empty()) Report("PaintSurface: " + positions->error());
    LayStone(stonePicture);
}

void PaintSurface::LayStone(const Texture& stonePicture) {
    // Texels the mesh does not cover show the plain stone from now on; they are never drawn.
    output = std::make_shared<Texture>(surfaceWidth, surfaceHeight);
    output->name = stonePicture.name.empty() ? "paintSurface" : stonePicture.name + ".painted";
    std::vector<Rgba> scratch;
    const Rgba* stone = TexelsAtSize(stonePicture, surfaceWidth, surfaceHeight, scratch);
    std::copy(stone, stone + static_cast<size_t>(surfaceWidth) * surfaceHeight, output->data());
    const Rgba* out = output->data();
    const auto& texels = positions->texelsOfEntries();
    looks.resize(texels.size());
    InParts(texels.size(), [&](size_t first, size_t end) {
        for (size_t e = first; e < end; ++e) looks[e] = Composer::Pack(out[texels[e]]);
    });
    SizeScratch();
    ListCellsByBand();
}

PaintMask* PaintSurface::layer(int index) const {
    if (index < 0 || index >= static_cast<int>(layers.size())) return nullptr;
    return layers[static_cast<size_t>(index)].get();
}

uint8_t PaintSurface::AmountAt(int layerIndex, int x, int y) const {
    const PaintMask* mask = layer(layerIndex);
    if (!mask || x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) return 0;
    uint32_t e = positions->EntryOf(x, y);
    return e == PositionMap::kNone ? 0 : mask->amounts[e];
}

int PaintSurface::AddLayer(const std::string& name, const Texture& dirt) {
    std::vector<std::pair<std::string, Texture>> one;
    one.emplace_back(name, dirt);
    return AddLayers(std::move(one)).front();
}

std::vector<int> PaintSurface::AddLayers(std::vector<std::pair<std::string, Texture>> dirt) {
    std::vector<int> indices;
    std::vector<PaintMask*> masks;
    std::vector<const Texture*> pictures;
    for (const auto& [name, picture] : dirt) {
        if (layers.size() >= Composer::kMaxLayers) {
            Report("PaintSurface: layer '" + name + "' refused: a surface holds at most 8 layers");
            indices.push_back(-1);
            continue;
        }
        layers.push_back(std::make_unique<PaintMask>(name));
        indices.push_back(static_cast<int>(layers.size()) - 1);
        masks.push_back(layers.back().get());
        pictures.push_back(&picture);
    }
    // A picture at another size is brought to the surface's first (a level's dirt never is).
    std::vector<std::vector<Rgba>> scratch(pictures.size());
    std::vector<const Rgba*> added(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        added[i] = TexelsAtSize(*pictures[i], surfaceWidth, surfaceHeight, scratch[i]);

    const size_t count = positions->coveredCount();
    for (PaintMask* m : masks) {
        m->start.resize(count);
        m->amounts.resize(count);
        m->cellNonZero.assign(positions->cellCount(), 0);
        m->cellFull.assign(positions->cellCount(), 0);
    }
    const size_t stride = layers.size() + 1;
    const size_t kept = stride - added.size();
    std::vector<uint32_t> before(count * stride);
    looks.swap(before);
    // One pass, a run of whole grid cells per worker: each new layer's look, its starting amounts
    // and its cells' tallies, and the composed texels, so no two workers meet on a cell or a texel.
    const auto& texels = positions->texelsOfEntries();
    const auto& starts = positions->cellStarts();
    const Composer composer = MakeComposer();
    // Cells hold very different numbers of texels (most of the grid is empty): the parts are cut
    // at even shares of the entries, each moved to the start of the cell it falls in.
    std::array<size_t, kParts + 1> cut{};
    cut[kParts] = positions->cellCount();
    for (size_t p = 1; p < kParts; ++p)
        cut[p] = count == 0 ? cut[kParts] : positions->cellOfEntry(static_cast<uint32_t>(p * count / kParts));
    InParts(kParts, [&](size_t firstPart, size_t endPart) {
        if (firstPart >= endPart) return;
        const size_t firstCell = cut[firstPart], endCell = cut[endPart];
        for (size_t c = firstCell; c < endCell; ++c)
            for (uint32_t e = starts[c]; e < starts[c + 1]; ++e) {
                uint32_t* look = &looks[e * stride];
                std::copy_n(&before[e * kept], kept, look);
                for (size_t i = 0; i < added.size(); ++i) {
                    const Rgba p = added[i][texels[e]];
                    look[kept + i] = Composer::Pack(p);
                    masks[i]->start[e] = masks[i]->amounts[e] = p.a;
                    masks[i]->cellNonZero[c] += p.a != 0;
                    masks[i]->cellFull[c] += p.a == 255;
                }
            }
        if (firstCell < endCell) composer.Compose(nullptr, starts[endCell], starts[firstCell]);
    });
    for (PaintMask* m : masks) {
        m->held = 0;
        for (uint32_t n : m->cellNonZero) m->held += static_cast<int>(n);
    }
    output->MarkAllDirty();
    // The pictures are let go now: their looks and starting amounts are all the layers keep.
    scratch.clear();
    dirt.clear();
    dirt.shrink_to_fit();
    return indices;
}

void PaintSurface::CountCells(PaintMask& mask) {
    mask.cellNonZero.assign(positions->cellCount(), 0);
    mask.cellFull.assign(positions->cellCount(), 0);
    mask.held = 0;
    for (uint32_t e = 0; e < mask.amounts.size(); ++e) {
        if (mask.amounts[e] != 0) ++mask.cellNonZero[positions->cellOfEntry(e)];
        mask.held += mask.amounts[e] != 0;
        if (mask.amounts[e] == 255) ++mask.cellFull[positions->cellOfEntry(e)];
    }
}

void PaintSurface::ResetLayer(int layerIndex) {
    PaintMask* mask = layer(layerIndex);
    if (!mask) return;
    mask->amounts = mask->start;
    CountCells(*mask);
    for (ChangeCounter* c : mask->counters) c->Recount();
    RecomposeAll();
}

void PaintSurface::SizeScratch() {
    // A stroke lists the changed entries of one cell at a time: room for the largest cell.
    uint32_t largest = 0;
    const auto& starts = positions->cellStarts();
    for (size_t c = 0; c + 1 < starts.size(); ++c) largest = std::max(largest, starts[c + 1] - starts[c]);
    changedInCell.assign(largest, 0);
}

void PaintSurface::RecomposeAll() {
    const Composer composer = MakeComposer();
    InParts(positions->coveredCount(), [&composer](size_t first, size_t end) {
        composer.Compose(nullptr, static_cast<uint32_t>(end), static_cast<uint32_t>(first));
    });
    output->MarkAllDirty();
}

void PaintSurface::PrepareStroke(uint8_t value, float pressure) {
    // Pressure 0..1 blends from the old amount towards value, rounded to the nearest amount.
    pressure = std::min(pressure, 1.0f);
    for (int before = 0; before < 256; ++before) {
        uint8_t after = value;
        if (pressure < 1.0f) {
            float blended = static_cast<float>(before) + (static_cast<float>(value) - static_cast<float>(before)) * pressure;
            after = static_cast<uint8_t>(blended + 0.5f);
        }
        afterOf[before] = after;
    }
}

void PaintSurface::SettleCounters(PaintMask& mask) {
    for (int dirty = 0; dirty < 2; ++dirty)
        for (int before = 0; before < 256; ++before) {
            changedFrom[0][dirty][before] += changedFrom[1][dirty][before];
            changedFrom[1][dirty][before] = 0;
        }
    for (ChangeCounter* c : mask.counters) {
        int delta = 0;
        for (int dirty = c->area == ChangeCounter::Area::StartedDirty ? 1 : 0; dirty < 2; ++dirty)
            for (int before = 0; before < 256; ++before)
                delta += static_cast<int>(changedFrom[0][dirty][before]) *
                         (static_cast<int>(c->Differs(afterOf[before])) - static_cast<int>(c->Differs(static_cast<uint8_t>(before))));
        c->count += delta;
    }
    std::fill(&changedFrom[0][0][0], &changedFrom[0][0][0] + 2 * 256, 0u);
}

int PaintSurface::Fade(int layerIndex, uint8_t by, int firstRow, int endRow) {
    PaintMask* mask = layer(layerIndex);
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, surfaceHeight);
    if (!mask || by == 0 || firstRow >= endRow) return 0;
    for (int before = 0; before < 256; ++before) afterOf[before] = static_cast<uint8_t>(before > by ? before - by : 0);
    uint8_t* amounts = mask->amounts.data();
    const uint8_t* start = mask->start.data();
    // A texel lies in the band when its index in the texture (y * width + x) does.
    const uint32_t* texelOf = positions->texelsOfEntries().data();
    const auto bandFirst = static_cast<uint32_t>(firstRow) * static_cast<uint32_t>(surfaceWidth);
    const auto bandEnd = static_cast<uint32_t>(endRow) * static_cast<uint32_t>(surfaceWidth);
    const uint32_t* starts = positions->cellStarts().data();
    fadedInBand.clear();
    // The cells with texels in the band and something on them, each walked in memory order and
    // its faded texels composed at once.
    auto fadeCell = [&](uint32_t cell) {
        const PositionMap::TexelBox& box = positions->cellTexels(cell);
        if (mask->cellNonZero[cell] == 0 || box.y1 < firstRow || box.y0 >= endRow) return;
        // A cell wholly inside the band needs no look at where its texels lie.
        const bool whole = box.y0 >= firstRow && box.y1 < endRow;
        const size_t firstOfCell = fadedInBand.size();
        for (uint32_t e = starts[cell]; e < starts[cell + 1]; ++e) {
            const uint8_t before = amounts[e];
            if (before == 0 || (!whole && (texelOf[e] < bandFirst || texelOf[e] >= bandEnd))) continue;
            amounts[e] = afterOf[before];
            if (amounts[e] == 0) {
                --mask->cellNonZero[cell];
                --mask->held;
            }
            if (before == 255) --mask->cellFull[cell];
            ++changedFrom[fadedInBand.size() & 1][start[e] != 0][before];
            fadedInBand.push_back(e);
        }
        if (fadedInBand.size() > firstOfCell)
            MakeComposer(cell).Compose(fadedInBand.data(), static_cast<uint32_t>(fadedInBand.size()),
                                       static_cast<uint32_t>(firstOfCell));
    };
    // Each band of rows lists its cells in memory order; a cell across two bands is taken in
    // the first of them the fade covers.
    for (int b = firstRow / kBandRows; b <= (endRow - 1) / kBandRows; ++b)
        for (uint32_t k = bandStart[static_cast<size_t>(b)]; k < bandStart[static_cast<size_t>(b) + 1]; ++k) {
            const uint32_t cell = cellsOfBand[k];
            if (std::max<int>(positions->cellTexels(cell).y0, firstRow) / kBandRows == b) fadeCell(cell);
        }
    if (fadedInBand.empty()) return 0;
    SettleCounters(*mask);
    output->MarkDirty({0, firstRow, surfaceWidth, endRow});
    return static_cast<int>(fadedInBand.size());
}

void PaintSurface::ListCellsByBand() {
    rowSpans = positions->RowSpans();
    const auto& starts = positions->cellStarts();
    const size_t bands = static_cast<size_t>((surfaceHeight + kBandRows - 1) / kBandRows);
    bandStart.assign(bands + 1, 0);
    const auto each = [&](auto&& visit) {
        for (uint32_t c = 0; c + 1 < starts.size(); ++c) {
            if (starts[c] == starts[c + 1]) continue;
            const PositionMap::TexelBox& box = positions->cellTexels(c);
            for (size_t b = box.y0 / kBandRows; b <= static_cast<size_t>(box.y1 / kBandRows) && b < bands; ++b) visit(c, b);
        }
    };
    each([&](uint32_t, size_t b) { ++bandStart[b + 1]; });
    for (size_t b = 0; b < bands; ++b) bandStart[b + 1] += bandStart[b];
    cellsOfBand.resize(bandStart[bands]);
    std::vector<uint32_t> fill(bandStart.begin(), bandStart.end() - 1);
    each([&](uint32_t c, size_t b) { cellsOfBand[fill[b]++] = c; });
}

int PaintSurface::TexelsHeld(int layerIndex) const {
    const PaintMask* mask = layer(layerIndex);
    if (!mask) return 0;
    return mask->held;
}

void PaintSurface::SetMesh(MeshPtr mesh) {
    if (!mesh || mesh == sourceMesh) return;
    auto fresh = std::make_shared<PositionMap>(*mesh, surfaceWidth, surfaceHeight);
    if (!fresh->error().empty()) {
        Report("PaintSurface: mesh '" + mesh->name + "' kept out: " + fresh->error());
        return;
    }
    sourceMesh = std::move(mesh);
    // Everything is carried over texel by texel: a texel both mappings cover keeps its look and
    // what was painted on it.
    const PositionMap& before = *positions;
    const size_t stride = layers.size() + 1;
    const auto& entries = fresh->entries();
    Rgba* out = output->data();
    std::vector<uint32_t> freshLooks(entries.size() * stride, 0);
    std::vector<std::vector<uint8_t>> amounts(layers.size(), std::vector<uint8_t>(entries.size(), 0));
    std::vector<std::vector<uint8_t>> starts(layers.size(), std::vector<uint8_t>(entries.size(), 0));
    for (uint32_t e = 0; e < entries.size(); ++e) {
        const uint32_t old = before.EntryOf(entries[e].x, entries[e].y);
        if (old == PositionMap::kNone) {
            freshLooks[e * stride] = Composer::Pack(out[fresh->TexelOf(entries[e])]);  // the stone
            continue;
        }
        std::copy_n(&looks[old * stride], stride, &freshLooks[e * stride]);
        for (size_t i = 0; i < layers.size(); ++i) {
            amounts[i][e] = layers[i]->amounts[old];
            starts[i][e] = layers[i]->start[old];
        }
    }
    // A texel the new mapping leaves uncovered shows the plain stone again.
    const auto& oldEntries = before.entries();
    for (uint32_t e = 0; e < oldEntries.size(); ++e)
        if (!fresh->Covered(oldEntries[e].x, oldEntries[e].y))
            out[before.TexelOf(oldEntries[e])] = Composer::Unpack(looks[e * stride]);
    positions = std::move(fresh);
    looks.swap(freshLooks);
    SizeScratch();
    ListCellsByBand();
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i]->amounts.swap(amounts[i]);
        layers[i]->start.swap(starts[i]);
        CountCells(*layers[i]);
        for (ChangeCounter* c : layers[i]->counters) c->Recount();
    }
    RecomposeAll();
}

ChangeCounter::~ChangeCounter() { Detach(); }

void ChangeCounter::Watch(PaintSurface& s, int layerIndex, uint8_t targetAmount, uint8_t differenceThreshold,
                          Area countedArea) {
    Detach();
    target = targetAmount;
    threshold = differenceThreshold;
    area = countedArea;
    PaintMask* m = s.layer(layerIndex);
    if (!m) {
        Report("ChangeCounter: the surface has no layer " + std::to_string(layerIndex));
        count = 0;
        return;
    }
    surface = &s;
    mask = m;
    mask->counters.push_back(this);
    Recount();
}

void ChangeCounter::Detach() {
    if (mask) {
        auto& list = mask->counters;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    mask = nullptr;
    surface = nullptr;
}

int ChangeCounter::Recount() {
    if (!mask || !surface) return count = 0;
    // The plain way, apart from the strokes' tally: every covered texel (one entry each) looked
    // at afresh, in entry order, as a level's load does for each counter.
    const size_t entries = mask->amounts.size();
    const uint8_t* amounts = mask->amounts.data();
    const uint8_t* start = mask->start.data();
    const bool startedDirtyOnly = area == Area::StartedDirty;
    int n = 0;
    for (size_t e = 0; e < entries; ++e) n += static_cast<int>(Differs(amounts[e]) && (!startedDirtyOnly || start[e] != 0));
    return count = n;
}

}  // namespace engine
