#include "game/cleaning/DirtLayers.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace engine;

namespace {

// One corner of the lattice: the corner's hash from its axis terms (x, y, z and seed multiplied
// out once per look-up, not per corner), folded to 0..1.
inline float Corner(uint32_t h) {
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

inline float Noise(glm::vec3 p, int seed) {
    const glm::vec3 f = glm::floor(p);
    const glm::ivec3 i(f);
    glm::vec3 t = p - f;
    t = t * t * (3.0f - 2.0f * t);
    const uint32_t x0 = static_cast<uint32_t>(i.x) * 73856093u, x1 = (static_cast<uint32_t>(i.x) + 1u) * 73856093u;
    const uint32_t y0 = static_cast<uint32_t>(i.y) * 19349663u, y1 = (static_cast<uint32_t>(i.y) + 1u) * 19349663u;
    const uint32_t s = static_cast<uint32_t>(seed) * 2654435761u;
    const uint32_t z0 = static_cast<uint32_t>(i.z) * 83492791u ^ s, z1 = (static_cast<uint32_t>(i.z) + 1u) * 83492791u ^ s;
    const auto lerp = [](float a, float b, float u) { return a + (b - a) * u; };
    const float x00 = lerp(Corner(x0 ^ y0 ^ z0), Corner(x1 ^ y0 ^ z0), t.x);
    const float x10 = lerp(Corner(x0 ^ y1 ^ z0), Corner(x1 ^ y1 ^ z0), t.x);
    const float x01 = lerp(Corner(x0 ^ y0 ^ z1), Corner(x1 ^ y0 ^ z1), t.x);
    const float x11 = lerp(Corner(x0 ^ y1 ^ z1), Corner(x1 ^ y1 ^ z1), t.x);
    return lerp(lerp(x00, x10, t.y), lerp(x01, x11, t.y), t.z);
}

// A run of grid cells of one layer: one worker's share at a time.
struct Run {
    size_t job;
    uint32_t firstCell, endCell;
};

class LayerDrawer {
public:
    LayerDrawer(const DirtLayerJob& job, const PositionMap& map, glm::vec3 view, Texture& dirt)
        : job(job), def(job.def), map(map), view(view), dirt(dirt),
          colour{static_cast<uint8_t>(def.colour.r), static_cast<uint8_t>(def.colour.g),
                 static_cast<uint8_t>(def.colour.b), 0},
          edge(1.0f - std::clamp(def.cover, 0.0f, 1.0f)) {}

    // near: room for as many spots as the layer has, made by the caller, so a worker allocates
    // nothing of its own (a thread that does gets a heap of its own, which stays with the process).
    void DrawCells(uint32_t firstCell, uint32_t endCell, std::vector<const DirtSpot*>& near) {
        const auto& starts = map.cellStarts();
        for (uint32_t c = firstCell; c < endCell; ++c) {
            const uint32_t first = starts[c], end = starts[c + 1];
            if (first == end) continue;
            NearSpots(first, end, near);
            for (uint32_t e = first; e < end; ++e) DrawTexel(e, near);
        }
    }

private:
    // The spots that may reach a cell's texels: a spot reaches as far as 1.2 radii, and one whose
    // reach misses the box around the cell's texels touches none of them. The test leaves a
    // margin, so a texel right at the reach is still tried (and decided) texel by texel.
    void NearSpots(uint32_t first, uint32_t end, std::vector<const DirtSpot*>& near) const {
        near.clear();
        if (job.spots.empty()) return;
        glm::vec3 lo = map.entries()[first].position, hi = lo;
        for (uint32_t e = first + 1; e < end; ++e) {
            lo = glm::min(lo, map.entries()[e].position);
            hi = glm::max(hi, map.entries()[e].position);
        }
        for (const DirtSpot& spot : job.spots) {
            const glm::vec3 gap = glm::max(glm::max(lo - spot.centre, spot.centre - hi), glm::vec3(0.0f));
            const float reach = spot.radius * 1.2f;
            if (glm::dot(gap, gap) <= reach * reach * 1.001f + 1e-9f) near.push_back(&spot);
        }
    }

    void DrawTexel(uint32_t e, const std::vector<const DirtSpot*>& near) {
        const auto& entry = map.entries()[e];
        Rgba& texel = dirt.At(entry.x, entry.y);
        texel = colour;
        if (glm::dot(map.normals()[e], view) < 0.25f) return;  // faces the player never sees stay clean
        const glm::vec3 p = entry.position * 6.0f;
        const Texture* mask = job.mask;
        int mx = 0, my = 0;
        if (mask) {
            mx = std::min(mask->width - 1, entry.x * mask->width / map.width());
            my = std::min(mask->height - 1, entry.y * mask->height / map.height());
            const Rgba m = mask->At(mx, my);
            texel.r = m.r;
            texel.g = m.g;
            texel.b = m.b;
        } else {
            const float shade = 0.8f + 0.4f * Noise(p * 3.0f, def.seed + 7);
            texel.r = static_cast<uint8_t>(std::min(255.0f, colour.r * shade));
            texel.g = static_cast<uint8_t>(std::min(255.0f, colour.g * shade));
            texel.b = static_cast<uint8_t>(std::min(255.0f, colour.b * shade));
        }
        float amount;
        if (def.film) {
            amount = 1.0f;
        } else if (mask) {
            amount = mask->At(mx, my).a / 255.0f;
        } else {
            // Noise above the cover's quantile is dirt, fading in over a short band.
            const float n = 0.65f * Noise(p, def.seed) + 0.35f * Noise(p * 2.7f, def.seed + 1);
            amount = std::clamp((n - (0.2f + 0.6f * edge)) / 0.08f + 0.5f, 0.0f, 1.0f);
        }
        for (const DirtSpot* spot : near) {
            const float d = glm::length(entry.position - spot->centre);
            if (d > spot->radius * 1.2f) continue;
            const float wobble = 0.15f * spot->radius * (Noise(entry.position * 60.0f, def.seed + 9) - 0.5f);
            const float r = (d + wobble) / spot->radius;
            const float share = spot->ring ? std::exp(-std::pow((r - 1.0f) / 0.08f, 2.0f))
                                           : 1.0f - std::clamp((r - 0.8f) / 0.2f, 0.0f, 1.0f);
            if (share <= 0.0f) continue;
            texel.r = static_cast<uint8_t>(std::lround(texel.r + (spot->colour.r - texel.r) * share));
            texel.g = static_cast<uint8_t>(std::lround(texel.g + (spot->colour.g - texel.g) * share));
            texel.b = static_cast<uint8_t>(std::lround(texel.b + (spot->colour.b - texel.b) * share));
            amount = std::max(amount, share);
        }
        texel.a = static_cast<uint8_t>(std::lround(amount * 255.0f));
    }

    const DirtLayerJob& job;
    const CleaningLayerDef& def;
    const PositionMap& map;
    const glm::vec3 view;
    Texture& dirt;
    const Rgba colour;
    const float edge;
};

// Cuts every layer's cells into runs of about `entries` texels.
std::vector<Run> CutRuns(size_t jobCount, const PositionMap& map, size_t entries) {
    std::vector<Run> runs;
    const auto& starts = map.cellStarts();
    const uint32_t cells = static_cast<uint32_t>(map.cellCount());
    for (size_t job = 0; job < jobCount; ++job)
        for (uint32_t c = 0; c < cells;) {
            uint32_t end = c + 1;
            while (end < cells && starts[end] - starts[c] < entries) ++end;
            runs.push_back({job, c, end});
            c = end;
        }
    return runs;
}

}  // namespace

float LatticeNoise(glm::vec3 p, int seed) { return Noise(p, seed); }

std::vector<DirtSpot> ScatterSpots(int layerIndex, int seed, const PositionMap& map) {
    std::vector<DirtSpot> spots;
    if (map.entries().empty()) return spots;
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + static_cast<uint32_t>(layerIndex) * 40503u + 1u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffffu) / 16777215.0f;
    };
    static const glm::vec3 kColours[3] = {{176, 170, 92}, {232, 230, 222}, {104, 94, 80}};
    const int count = 6 + static_cast<int>(next() * 8.0f);
    for (int i = 0; i < count; ++i) {
        // Centred on a covered texel, so every spot lies on the stone.
        const auto& entry = map.entries()[static_cast<size_t>(next() * static_cast<float>(map.entries().size() - 1))];
        const float radius = layerIndex == 1 ? 0.015f + 0.025f * next() : 0.03f + 0.06f * next();
        spots.push_back({entry.position, radius, kColours[layerIndex], layerIndex == 2});
    }
    return spots;
}

std::vector<Texture> DrawDirtLayers(const std::vector<DirtLayerJob>& jobs, const PositionMap& map, glm::vec3 view,
                                    unsigned workers) {
    std::vector<Texture> dirt;
    dirt.reserve(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) dirt.emplace_back(map.width(), map.height(), Rgba{0, 0, 0, 0});
    std::vector<LayerDrawer> drawers;
    drawers.reserve(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) drawers.emplace_back(jobs[i], map, view, dirt[i]);
    // A few runs a worker, so one held up by a busy core leaves its share to the others.
    workers = std::max(workers, 1u);
    const size_t perRun = std::max<size_t>(2048, map.coveredCount() / (static_cast<size_t>(workers) * 4));
    const std::vector<Run> runs = CutRuns(jobs.size(), map, perRun);
    const unsigned threads = static_cast<unsigned>(std::clamp<size_t>(runs.size(), 1, workers));
    size_t mostSpots = 0;
    for (const DirtLayerJob& job : jobs) mostSpots = std::max(mostSpots, job.spots.size());
    std::vector<std::vector<const DirtSpot*>> near(threads);
    for (auto& n : near) n.reserve(mostSpots);
    std::atomic<size_t> next{0};
    const auto work = [&](unsigned w) {
        for (size_t r = next++; r < runs.size(); r = next++)
            drawers[runs[r].job].DrawCells(runs[r].firstCell, runs[r].endCell, near[w]);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (unsigned w = 1; w < threads; ++w) helpers.emplace_back(work, w);
    work(0);
    for (std::thread& t : helpers) t.join();
    return dirt;
}

unsigned DirtWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 4u : std::min(cores, 16u);
}
