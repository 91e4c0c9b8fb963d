// The last spots' glow on a 1024 x 1024 grave texture of three dirt layers: one frame of the pulse
// (the spots composed again with the glow, their rectangle marked for upload) with 2 %, 10 % and
// 20 % of the scraping layer left as scattered spots (past 80 % a step has at most 20 % left), and
// finding the spots once when the finger has rested. Each run prints the spots and the rectangle.
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/SpotGlow.h"

using namespace engine;

namespace {

constexpr int kSize = 1024;

struct GlowRig {
    std::shared_ptr<PaintSurface> surface;
    ChangeCounter counter;
    // leftPercent of the first layer's texels still dirty, in small clumps all over the stone.
    explicit GlowRig(int leftPercent) {
        MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 8);
        Texture stone(kSize, kSize, {120, 120, 125, 255});
        surface = std::make_shared<PaintSurface>(box, stone);
        Texture moss(kSize, kSize, {70, 90, 45, 0});
        std::mt19937 rng(7);
        for (int cy = 0; cy < kSize; cy += 8)
            for (int cx = 0; cx < kSize; cx += 8)
                if (static_cast<int>(rng() % 100) < leftPercent)
                    for (int y = cy; y < cy + 8; ++y)
                        for (int x = cx; x < cx + 8; ++x) moss.At(x, y).a = 255;
        std::vector<std::pair<std::string, Texture>> layers;
        layers.emplace_back("moss", std::move(moss));
        layers.emplace_back("grime", Texture(kSize, kSize, {95, 85, 70, 255}));
        layers.emplace_back("stains", Texture(kSize, kSize, {110, 100, 80, 115}));
        surface->AddLayers(std::move(layers));
        counter.Watch(*surface, 0, 0, 24);
    }
};

void BM_SpotGlowFrame(benchmark::State& state) {
    GlowRig rig(static_cast<int>(state.range(0)));
    SpotGlow glow;
    glow.Find(rig.surface, rig.counter);
    int frame = 0;
    for (auto _ : state) {
        glow.Light(static_cast<uint8_t>(frame++ % 150));
        rig.surface->texture()->TakeDirty();
    }
    const TexelRect& r = glow.rect();
    state.counters["spots"] = static_cast<double>(glow.spotCount());
    state.counters["rectTexels"] = static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
}
BENCHMARK(BM_SpotGlowFrame)->Arg(2)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SpotGlowFind(benchmark::State& state) {
    GlowRig rig(static_cast<int>(state.range(0)));
    SpotGlow glow;
    for (auto _ : state) {
        glow.Find(rig.surface, rig.counter);
        benchmark::DoNotOptimize(glow.spotCount());
    }
    state.counters["spots"] = static_cast<double>(glow.spotCount());
}
BENCHMARK(BM_SpotGlowFind)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
