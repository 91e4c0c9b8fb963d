// A level's starting dirt: the pictures come out texel for texel the same whichever number of
// workers shares the texels out, and the same as the graves of saved levels were first drawn with.
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/paint/AtlasBox.h"
#include "game/cleaning/DirtLayers.h"

using namespace engine;

namespace {

// A small grave: a box atlas at 256 texels, seen from a little above and to the side so several
// faces carry dirt, with each kind of layer a level draws (noise with spots, a film, noise with
// rings, a mask picture).
struct DirtFixture : ::testing::Test {
    PositionMap map{*MakeAtlasBox({1.6f, 2.2f, 0.4f}, 6), 256, 256};
    Texture mask{37, 23};
    glm::vec3 view = glm::normalize(glm::vec3(0.35f, 0.3f, -1.0f));
    std::vector<DirtLayerJob> jobs;

    void SetUp() override {
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.At(x, y) = {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), 90, static_cast<uint8_t>((x * y * 13) % 256)};
        jobs.push_back({{"moss", "", {70, 90, 45}, 0.6f, 11 + 5 * 7919, false}, nullptr, {}});
        jobs.push_back({{"grime", "", {95, 85, 70}, 1.0f, 12 + 5 * 7919, true}, nullptr, {}});
        jobs.push_back({{"dust", "", {110, 100, 80}, 0.45f, 13 + 5 * 7919, false}, nullptr, {}});
        jobs.push_back({{"mask", "mask.png", {0, 0, 0}, 0.5f, 1, false}, &mask, {}});
        for (int i = 0; i < 3; ++i) jobs[static_cast<size_t>(i)].spots = ScatterSpots(i, jobs[static_cast<size_t>(i)].def.seed, map);
    }
};

std::string FirstDifference(const Texture& a, const Texture& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.At(x, y) == b.At(x, y))) return "texel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

uint64_t Digest(const Texture& t) {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const uint8_t*>(t.data());
    for (size_t i = 0; i < static_cast<size_t>(t.width) * t.height * 4; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

}  // namespace

TEST_F(DirtFixture, AnyNumberOfWorkersDrawsTheSameTexels) {
    ASSERT_GT(map.coveredCount(), 10000u);
    const std::vector<Texture> plain = DrawDirtLayers(jobs, map, view, 1);
    ASSERT_EQ(plain.size(), jobs.size());
    for (unsigned workers : {2u, 3u, 7u, 64u}) {
        const std::vector<Texture> shared = DrawDirtLayers(jobs, map, view, workers);
        ASSERT_EQ(shared.size(), jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i)
            EXPECT_EQ(FirstDifference(plain[i], shared[i]), "") << jobs[i].def.name << " with " << workers << " workers";
    }

    // A model without a uv layout covers nothing: clear pictures of the map's size.
    auto bare = std::make_shared<Mesh>(*MakeAtlasBox({1, 1, 1}, 1));
    bare->uvs.clear();
    const PositionMap empty(*bare, 64, 64);
    for (const Texture& t : DrawDirtLayers(jobs, empty, view, 4)) {
        ASSERT_EQ(t.width, 64);
        EXPECT_EQ(FirstDifference(t, Texture(64, 64, {0, 0, 0, 0})), "");
    }
}

// The digests of the pictures as the first graves were drawn: a level's saved look depends on them.
TEST_F(DirtFixture, TheLookOfSavedLevelsStaysAsItWas) {
    const std::vector<Texture> drawn = DrawDirtLayers(jobs, map, view, 4);
    const uint64_t expected[] = {0xfc3afa62cbd28deeull, 0x056b6ac88bbcdce5ull, 0x4f92b9d52f01dee7ull, 0x3c17b69db36eb7dfull};
    for (size_t i = 0; i < jobs.size(); ++i) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "0x%016llxull", static_cast<unsigned long long>(Digest(drawn[i])));
        EXPECT_EQ(Digest(drawn[i]), expected[i]) << jobs[i].def.name << " now draws as " << shown;
    }
}
