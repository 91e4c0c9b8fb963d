/*
 * Switches tool models on and off and scales the brush that paints a given step. Every scaling
 * starts from a remembered base radius, not from the current one, so changing tools repeatedly
 * does not compound. The base radii live in an engine service, created on first use.
 */
#include "game/shop/ToolHand.h"
#include <algorithm>
#include <memory>
#include <utility>
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/paint/ScreenPainter.h"
#include "game/cleaning/SimController.h"

using namespace engine;

namespace toolhand {

namespace {

// The authored radius of each brush, taken before any tool scaled it and kept while the brush
// lives (the completions also write the radius, and a restarted level needs the first one).
struct BaseRadii : Engine::ServiceBase {
    std::vector<std::pair<Ref<PaintBrush>, float>> entries;
};

PaintBrush* StepBrush(int step) {
    SimController* sim = SimController::instance;
    if (!sim || step < 0 || step >= static_cast<int>(sim->screenPainters.size())) return nullptr;
    ScreenPainter* painter = sim->screenPainters[static_cast<size_t>(step)];
    return painter ? painter->brush : nullptr;
}

// The reference points into the vector, and the next call may move the entries, so read it at once
// and do not store it.
float& BaseOf(PaintBrush* brush) {
    Engine& engine = Engine::Current();
    auto* radii = engine.Service<BaseRadii>();
    if (!radii) radii = engine.AddService(std::make_unique<BaseRadii>());
    auto& e = radii->entries;
    e.erase(std::remove_if(e.begin(), e.end(), [](const auto& entry) { return !entry.first; }), e.end());
    for (auto& entry : e)
        if (entry.first == brush) return entry.second;
    e.emplace_back(Ref<PaintBrush>(brush), brush->radius);
    return e.back().second;
}

}  // namespace

void ShowOnly(const std::vector<GameObject*>& items, const std::vector<GameObject*>& itemsRV, GameObject* wanted) {
    for (GameObject* go : items)
        if (go) go->SetActive(false);
    for (GameObject* go : itemsRV)
        if (go) go->SetActive(false);
    // Comes last because wanted is usually in one of the lists just switched off.
    if (wanted) wanted->SetActive(true);
}

void SetReach(int step, float reach) {
    PaintBrush* brush = StepBrush(step);
    if (!brush) return;
    // With a base of 0.2, reach 1.5 gives 0.3, and a later reach of 1 gives 0.2 again.
    brush->radius = BaseOf(brush) * reach;
    if (auto* decal = dynamic_cast<DecalBrush*>(brush)) decal->depth = brush->radius;
}

float BaseRadius(int step) {
    PaintBrush* brush = StepBrush(step);
    return brush ? BaseOf(brush) : 0.0f;
}

}  // namespace toolhand
