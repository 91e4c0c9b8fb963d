// The shop's two costs: building a 30-entry tool list (copying the entry template 30 times with
// its pictures and captions, the row layout) together with its first frame drawn, budget 2 ms;
// and one frame of the pager while it glides, with page indicators, budget 50 us. Text textures
// come from a stand-in renderer, so glyph drawing is not measured.
#include <benchmark/benchmark.h>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/scenes/ToolScreens.h"
#include "game/shop/ScrapeManager.h"
#include "game/shop/SnapScroll.h"
#include "game/state/Catalogs.h"

namespace {

using namespace engine;

// Makes a texture sized from the text's byte count and draws no glyphs, so widths still vary with
// the text: "Scraper 12" is 10 bytes, which at pixel size 32 gives 10 * 32 / 2 = 160 by 32. The
// floor of 1 keeps an empty string from asking for a zero-width texture.
struct FixedTextRenderer : TextRenderer {
    TexturePtr Render(const std::string&, int pixelSize, const std::string& utf8, int) override {
        return std::make_shared<Texture>(std::max(1, static_cast<int>(utf8.size()) * pixelSize / 2), pixelSize);
    }
};

// The values rise with the index: the last entry, i = 29, gets level 29, 2900 points and a reach
// of 1 + 0.02 * 29 = 1.58. One sprite is shared by all thirty, and the second entry is also copied
// into scrapeDataRV.
ScrapeScriptable ThirtyScrapers() {
    ScrapeScriptable catalogue;
    auto sprite = Sprite::Create(std::make_shared<Texture>(256, 256));
    for (int i = 0; i < 30; ++i) {
        ScrapeData item;
        item.name = "Scraper " + std::to_string(i);
        item.levelUnlockAt = i;
        item.karmaPtsReq = 100 * i;
        item.icon.sprite = sprite;
        catalogue.scrapeData.push_back(item);
        catalogue.reach.owned.push_back(1.0f + 0.02f * static_cast<float>(i));
    }
    catalogue.scrapeDataRV.push_back(catalogue.scrapeData[1]);
    return catalogue;
}

void BM_ToolListBuildAndFirstFrame(benchmark::State& bench) {
    const ScrapeScriptable catalogue = ThirtyScrapers();
    int entries = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        // A fresh engine for each iteration, so a list is never built beside the previous one. The
        // canvas takes its first step while the clock is stopped, which keeps that frame out of
        // the list's cost.
        auto engine = std::make_unique<Engine>();
        engine->AddService(std::make_unique<FixedTextRenderer>());
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        engine->Step(1.0 / 60.0);
        DrawList list;
        bench.ResumeTiming();

        ScrapeManager* manager = gamescenes::BuildScrapeList(canvas->transform(), catalogue);
        engine->Step(1.0 / 60.0);  // the builder's first frame: the entries, then the row layout
        CanvasSystem::Get().Draw(list);
        benchmark::DoNotOptimize(list.vertices.data());

        bench.PauseTiming();
        // Read before the reset, because the manager lives in the engine's scene. The reset is
        // explicit so that the teardown falls in the paused stretch; left to the end of the scope,
        // it would run after timing resumes.
        entries = manager->container->childCount();
        engine.reset();
        bench.ResumeTiming();
    }
    bench.counters["entries"] = entries;
}
// Only the aggregates of the five repetitions are printed, in microseconds, so the budget reads as
// 2000.
BENCHMARK(BM_ToolListBuildAndFirstFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PagerGlideFrame(benchmark::State& bench) {
    Engine engine;
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("Pager", canvas->transform());
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->sizeDelta = {1080, 1000};
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    GameObject* content = GameObject::Create("Content", view->transform());
    scroll->content = content->AddComponent<RectTransform>();
    const int pages = 8;
    for (int i = 0; i < pages; ++i) GameObject::Create("page", content->transform())->AddComponent<Image>();
    GameObject* dots = GameObject::Create("dots", canvas->transform());
    dots->AddComponent<RectTransform>();
    for (int i = 0; i < pages; ++i) GameObject::Create("dot", dots->transform())->AddComponent<Image>();
    auto* pager = view->AddComponent<SnapScroll>();
    pager->prevButton = GameObject::Create("prev", canvas->transform());
    pager->prevButton->AddComponent<Button>();
    pager->nextButton = GameObject::Create("next", canvas->transform());
    pager->nextButton->AddComponent<Button>();
    pager->unselectedPage = Sprite::Create(std::make_shared<Texture>(8, 8));
    pager->selectedPage = Sprite::Create(std::make_shared<Texture>(8, 8));
    pager->pageSelectionIcons = dots->transform();
    // The first frame after set-up runs before the loop, so its one-time work is not counted.
    engine.Step(1.0 / 60.0);
    int target = pages - 1;
    for (auto _ : bench) {
        // A finished glide is followed at once by another, so the timed steps stay on a moving
        // pager. The target alternates: 7, then 7 - 7 = 0, then 7 - 0 = 7.
        if (!pager->gliding()) {
            pager->LerpToPage(target);
            target = pages - 1 - target;
        }
        engine.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_PagerGlideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
