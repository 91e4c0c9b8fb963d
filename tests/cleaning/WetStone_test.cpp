// The washing step's wet look: the hose leaves the stone wet where it washes, the wet look dries
// back by itself, and the clean grave shown after washing stays wet until the stone has dried.
#include "tests/cleaning/CleaningFixture.h"
#include "engine/render/MeshRenderer.h"

namespace {

struct WetStone : CleaningFixture {
    int Brightness(const engine::Rgba& c) const { return c.r + c.g + c.b; }
};

}  // namespace

TEST_F(WetStone, TheHoseWetsWhatItWashesAndTheStoneDriesBack) {
    Build(1, 0, 1);
    ASSERT_TRUE(UntilWorkable());
    ASSERT_EQ(sim->currentStep, 2);
    engine::PaintSurface& surface = *rig.surface;
    ASSERT_EQ(surface.TexelsHeld(kWetLayer), 0);
    // What the washing alone leaves (the hose told to wet nothing), then the same stroke wetting.
    engine::ScreenPainter* hose = rig.painters[2];
    ASSERT_EQ(hose->alsoLayer, kWetLayer);
    hose->alsoLayer = -1;
    ASSERT_TRUE(hose->PaintAt(GraveCentreOnScreen()));
    const engine::Texture washed(*surface.texture());
    EXPECT_EQ(surface.TexelsHeld(kWetLayer), 0);
    hose->alsoLayer = kWetLayer;
    ASSERT_TRUE(hose->PaintAt(GraveCentreOnScreen()));
    EXPECT_GT(surface.TexelsHeld(kWetLayer), 0);

    // A washed texel: fully wet, and darker than the dry stone.
    int wx = -1, wy = -1;
    for (int y = 0; y < surface.height() && wx < 0; ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.AmountAt(kWetLayer, x, y) == 255 && surface.AmountAt(SurfaceLayerOf(2), x, y) == 0) {
                wx = x;
                wy = y;
                break;
            }
    ASSERT_GE(wx, 0) << "the stroke washed and wetted no texel";
    auto* cleanRenderer = rig.cleanGrave->GetComponent<engine::MeshRenderer>();
    const engine::TexturePtr dry = cleanRenderer->texture;
    EXPECT_LT(Brightness(surface.texture()->At(wx, wy)), Brightness(dry->At(wx, wy)) * 9 / 10);

    // The clean grave, shown now, is wet as the surface is; once dry it shows its own picture.
    rig.cleanGrave->SetActive(true);
    Frames(1);
    EXPECT_EQ(cleanRenderer->texture, surface.texture());
    Seconds(kDryingSeconds + 0.5);
    EXPECT_EQ(surface.TexelsHeld(kWetLayer), 0);
    EXPECT_EQ(surface.texture()->At(wx, wy), washed.At(wx, wy));
    EXPECT_EQ(cleanRenderer->texture, dry);
}
