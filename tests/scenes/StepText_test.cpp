// The step-complete text of a level scene ("Spotless!" and its siblings): it pops when a step is
// done and goes when the pop is over, so it never lingers over the next step or under its panel.
#include "engine/ui/Text.h"
#include "tests/cleaning/DecorationFixture.h"

namespace {
bool Seen(const engine::Text* t) { return t->gameObject()->activeInHierarchy() && !t->text.empty() && t->color.a > 0.01f; }
}  // namespace

TEST_F(DecorationRun, TheStepCompleteTextGoesWhenItsPopEnds) {
    Build(3);
    OpenStep(0);
    engine::Text* text = sim->progressText;
    ASSERT_FALSE(Seen(text));
    sim->ShowStepCompTextAndParticles();  // the finger lifted with the step done
    sim->ScrapeAutoComplete();
    int frames = 0;
    while (!Seen(text) && frames < 60 * 10) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(Seen(text)) << "the scraping step's end shows its text";
    int shown = 0;
    while (Seen(text) && shown < 60 * 30) {
        Frames(1);
        ++shown;
    }
    EXPECT_GE(shown, 25) << "on screen for its pop";
    EXPECT_LE(shown, 60) << "and gone when the pop is over, not " << shown / 60.0 << " s later";
    Seconds(18.0);
    EXPECT_FALSE(Seen(text)) << "nothing of it under the next step";
}
