#include "engine/paint/PaintSurface.h"
#include <algorithm>
#include <future>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Paint surfaces are also built outside a running engine (content checks, benchmarks).
void Report(const std::string& message) {
    if (Engine::HasCurrent()) Debug::LogError(message);
}

// Nearest-texel copy of a picture at another size.
std::vector<Rgba> Resample(const Texture& src, int w, int h) {
    if (src.width == w && src.height == h) return std::vector<Rgba>(src.data(), src.data() + static_cast<size_t>(w) * h);
    std::vector<Rgba> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        int sy = std::min(src.height - 1, static_cast<int>((y + 0.5) * src.height / h));
        for (int x = 0; x < w; ++x) {
            int sx = std::min(src.width - 1, static_cast<int>((x + 0.5) * src.width / w));
            out[static_cast<size_t>(y) * w + x] = src.At(sx, sy);
        }
    }
    return out;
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
    stone = Resample(stonePicture, surfaceWidth, surfaceHeight);
    output = std::make_shared<Texture>(surfaceWidth, surfaceHeight);
    output->name = stonePicture.name.empty() ? "paintSurface" : stonePicture.name + ".painted";
    RemapEntries();
}

PaintSurface::PaintSurface(MeshPtr mesh, std::shared_ptr<const PositionMap> map, const Texture& stonePicture)
    : sourceMesh(std::move(mesh)), positions(std::move(map)), surfaceWidth(positions->width()),
      surfaceHeight(positions->height()) {
    if (!positions->error().empty()) Report("PaintSurface: " + positions->error());
    stone = Resample(stonePicture, surfaceWidth, surfaceHeight);
    output = std::make_shared<Texture>(surfaceWidth, surfaceHeight);
    output->name = stonePicture.name.empty() ? "paintSurface" : stonePicture.name + ".painted";
    RemapEntries();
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
    std::vector<std::future<void>> fills;
    for (const auto& [name, picture] : dirt) {
        if (layers.size() >= Composer::kMaxLayers) {
            Report("PaintSurface: layer '" + name + "' refused: a surface holds at most 8 layers");
            indices.push_back(-1);
            continue;
        }
        layers.push_back(std::make_unique<PaintMask>(name));
        indices.push_back(static_cast<int>(layers.size()) - 1);
        // Each layer's picture is laid out on a worker thread: it touches only its own mask.
        fills.push_back(std::async(std::launch::async, [this, mask = layers.back().get(), picture = &picture] {
            mask->picture = Resample(*picture, surfaceWidth, surfaceHeight);
            FillFromPicture(*mask, nullptr);
        }));
    }
    for (auto& f : fills) f.get();
    dirt.clear();
    dirt.shrink_to_fit();
    RemapEntries();
    RecomposeAll();
    return indices;
}

void PaintSurface::FillFromPicture(PaintMask& mask, const PositionMap* previous) {
    const auto& entries = positions->entries();
    std::vector<uint8_t> amounts(entries.size());
    mask.start.resize(entries.size());
    for (uint32_t e = 0; e < entries.size(); ++e) {
        const uint32_t t = positions->TexelOf(entries[e]);
        const Rgba p = mask.picture[t];
        mask.start[e] = p.a;
        amounts[e] = p.a;
        // A texel both mappings cover keeps what was painted on it.
        if (previous) {
            uint32_t old = previous->EntryOf(entries[e].x, entries[e].y);
            if (old != PositionMap::kNone) amounts[e] = mask.amounts[old];
        }
    }
    mask.amounts.swap(amounts);
    mask.cellNonZero.assign(positions->cellCount(), 0);
    for (uint32_t e = 0; e < entries.size(); ++e)
        if (mask.amounts[e] != 0) ++mask.cellNonZero[positions->cellOfEntry(e)];
}

void PaintSurface::ResetLayer(int layerIndex) {
    PaintMask* mask = layer(layerIndex);
    if (!mask) return;
    FillFromPicture(*mask, nullptr);
    for (ChangeCounter* c : mask->counters) c->Recount();
    RecomposeAll();
}

void PaintSurface::RemapEntries() {
    const auto& texels = positions->texelsOfEntries();
    const size_t stride = layers.size() + 1;
    looks.resize(texels.size() * stride);
    const auto remap = [&](size_t first, size_t end) {
        for (size_t e = first; e < end; ++e) {
            uint64_t* look = &looks[e * stride];
            look[0] = Composer::Pack(stone[texels[e]]);
            for (size_t i = 0; i < layers.size(); ++i) look[1 + i] = Composer::Pack(layers[i]->picture[texels[e]]);
        }
    };
    // In four parts side by side: each writes its own run of entries.
    constexpr size_t kParts = 4;
    const size_t part = (texels.size() + kParts - 1) / kParts;
    std::vector<std::future<void>> parts;
    for (size_t p = 1; p < kParts; ++p)
        parts.push_back(std::async(std::launch::async, remap, std::min(texels.size(), p * part),
                                   std::min(texels.size(), (p + 1) * part)));
    remap(0, std::min(texels.size(), part));
    for (auto& f : parts) f.get();
    // A stroke lists the changed entries of one cell at a time: room for the largest cell.
    uint32_t largest = 0;
    const auto& starts = positions->cellStarts();
    for (size_t c = 0; c + 1 < starts.size(); ++c) largest = std::max(largest, starts[c + 1] - starts[c]);
    changedInCell.assign(largest, 0);
}

void PaintSurface::RecomposeAll() {
    // Texels the mesh does not cover show the plain stone; they are never drawn.
    std::copy(stone.begin(), stone.end(), output->data());
    // In four parts side by side: each entry writes its own texel.
    const Composer composer = MakeComposer();
    const auto count = static_cast<uint32_t>(positions->coveredCount());
    constexpr uint32_t kParts = 4;
    const uint32_t part = (count + kParts - 1) / kParts;
    std::vector<std::future<void>> parts;
    for (uint32_t p = 1; p < kParts; ++p)
        parts.push_back(std::async(std::launch::async, [&composer, count, part, p] {
            composer.Compose(nullptr, std::min(count, (p + 1) * part), std::min(count, p * part));
        }));
    composer.Compose(nullptr, std::min(count, part));
    for (auto& f : parts) f.get();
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
    fadedInBand.clear();
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < surfaceWidth; ++x) {
            const uint32_t e = positions->EntryOf(x, y);
            if (e == PositionMap::kNone || amounts[e] == 0) continue;
            const uint8_t before = amounts[e];
            amounts[e] = afterOf[before];
            if (amounts[e] == 0) --mask->cellNonZero[positions->cellOfEntry(e)];
            ++changedFrom[fadedInBand.size() & 1][start[e] != 0][before];
            fadedInBand.push_back(e);
        }
    if (fadedInBand.empty()) return 0;
    MakeComposer().Compose(fadedInBand.data(), static_cast<uint32_t>(fadedInBand.size()));
    SettleCounters(*mask);
    output->MarkDirty({0, firstRow, surfaceWidth, endRow});
    return static_cast<int>(fadedInBand.size());
}

int PaintSurface::TexelsHeld(int layerIndex) const {
    const PaintMask* mask = layer(layerIndex);
    if (!mask) return 0;
    int held = 0;
    for (uint32_t n : mask->cellNonZero) held += static_cast<int>(n);
    return held;
}

void PaintSurface::SetMesh(MeshPtr mesh) {
    if (!mesh || mesh == sourceMesh) return;
    auto fresh = std::make_unique<PositionMap>(*mesh, surfaceWidth, surfaceHeight);
    if (!fresh->error().empty()) {
        Report("PaintSurface: mesh '" + mesh->name + "' kept out: " + fresh->error());
        return;
    }
    sourceMesh = std::move(mesh);
    std::shared_ptr<const PositionMap> previous = std::move(positions);
    positions = std::move(fresh);
    RemapEntries();
    for (auto& l : layers) {
        FillFromPicture(*l, previous.get());
        for (ChangeCounter* c : l->counters) c->Recount();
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
