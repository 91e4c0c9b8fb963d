// A fixed stroke through a real level, as a player makes it: the first level's hose and the third
// level's scraper each paint exactly the texels they always did, layer by layer, and leave the
// grave's picture exactly as it always was. The figures were read off the game when its position
// maps were still read back from files; however a map is made or kept, they must not move.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/paint/ScreenPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/CacheFile.h"
#include "engine/render/MeshFilter.h"
#include "game/cleaning/SimController.h"
#include "tests/app/SeededGame.h"

namespace {

struct StrokeCase {
    const char* name;
    const char* record;   // the player the level is played by
    const char* tapFirst; // a button pressed before the stroke ("" for none)
    int painter;          // the step whose tool strokes
    std::vector<int> changedPerLayer;
    uint64_t picture;     // the composed texture's texels, hashed
};
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

// Every amount of every layer of the surface, and its composed texels.
struct SurfaceState {
    std::vector<std::vector<uint8_t>> amounts;
    uint64_t picture = 0;
};
SurfaceState Read(const engine::PaintSurface& surface) {
    SurfaceState s;
    for (int l = 0; l < surface.layerCount(); ++l) {
        std::vector<uint8_t> amounts;
        amounts.reserve(static_cast<size_t>(surface.width()) * surface.height());
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) amounts.push_back(surface.AmountAt(l, x, y));
        s.amounts.push_back(std::move(amounts));
    }
    engine::Fnv1a h;
    const engine::Texture& picture = *surface.texture();
    h.Add(picture.data(), static_cast<size_t>(picture.width) * picture.height * sizeof(engine::Rgba));
    s.picture = h.h;
    return s;
}

class LevelStroke : public ::testing::TestWithParam<StrokeCase>, public SeededGame {
protected:
    void SetUp() override {
        Start("stroke-" + std::string(GetParam().name), GetParam().record);
        if (!HasFatalFailure()) Seconds(2.6);  // the level has opened on its first step
    }
};

TEST_P(LevelStroke, PaintsTheSameTexelsAndPicture) {
    const StrokeCase& c = GetParam();
    if (*c.tapFirst) {
        auto at = game->Locate(c.tapFirst);
        ASSERT_TRUE(at) << c.tapFirst;
        const glm::vec2 px = *at * Render();
        game->engine.input.PushDown(0, px);
        game->Step();
        game->engine.input.PushUp(0, px);
        Seconds(0.5);
    }
    auto* sim = game->engine.FindByPath("SimController")->GetComponent<SimController>();
    ASSERT_TRUE(sim);
    ASSERT_LT(c.painter, static_cast<int>(sim->screenPainters.size()));
    engine::ScreenPainter* painter = sim->screenPainters[c.painter];
    ASSERT_TRUE(painter && painter->surface && painter->target);
    const engine::PaintSurface& surface = *painter->surface;
    const SurfaceState before = Read(surface);

    // Across the grave's middle and back up its left side, at the speed of a quick finger.
    const engine::Camera* camera = engine::Camera::main();
    const auto& mesh = painter->target->GetComponent<engine::MeshFilter>()->mesh();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (glm::vec3 v : mesh->positions) {
        const glm::vec2 p(camera->WorldToScreenPoint(painter->target->transform()->TransformPoint(v)));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const std::vector<glm::vec2> path = {{0.25f, 0.5f}, {0.75f, 0.55f}, {0.4f, 0.3f}};
    const auto at = [&](glm::vec2 f) { return glm::mix(lo, hi, f); };
    game->engine.input.PushDown(0, at(path[0]));
    game->Step();
    for (size_t leg = 1; leg < path.size(); ++leg)
        for (int i = 1; i <= 12; ++i) {
            game->engine.input.PushMove(0, at(glm::mix(path[leg - 1], path[leg], i / 12.0f)));
            game->Step();
        }
    game->engine.input.PushUp(0, at(path.back()));
    game->Step();

    const SurfaceState after = Read(surface);
    std::vector<int> changed;
    for (size_t l = 0; l < after.amounts.size(); ++l) {
        int n = 0;
        for (size_t t = 0; t < after.amounts[l].size(); ++t) n += after.amounts[l][t] != before.amounts[l][t];
        changed.push_back(n);
    }
    EXPECT_EQ(changed, c.changedPerLayer);
    EXPECT_EQ(after.picture, c.picture) << std::hex << after.picture;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelStroke,
    ::testing::Values(StrokeCase{"firstLevelHose", "playerLevel=1", "", 2, {166836, 0, 0, 166836}, 0xfe50834e36dd3b9bull},
                      StrokeCase{"thirdLevelScraper", "playerLevel=3 levelUnlocked=3 loadSceneIndex=2 karmaPts=1000",
                                 "scrapeSelect/selectItemsGo/buyBtn", 0, {0, 0, 134443, 0}, 0x3cb9ea39493d1ee1ull}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

}  // namespace
