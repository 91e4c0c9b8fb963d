// Flowers and candles on the grave: choosing and going on without one, the finger on a decoration
// (tap or drag, the close button, the lock after confirming), the level finishing only once, the
// drag hints of their levels, and the decorations part of the level file.
#include <algorithm>
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/DragDropCandle.h"
#include "game/cleaning/DragDropFlower.h"
#include "game/cleaning/DragDropItem.h"
#include "game/cleaning/DragTutorial.h"
#include "game/cleaning/ItemSlot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/FlowersManager.h"
#include "tests/cleaning/DecorationFixture.h"

using namespace engine;

namespace {

// Counts the sounds called name that were recorded at index from or later. Take from as the size
// of the sound list just before the action under test: with 7 sounds recorded before, counting
// starts at the eighth. It must not exceed the current size, or the range would start past the end
// of the list.
size_t SoundsSince(size_t from, const std::string& name) {
    const auto& sounds = PresentationRecord::Sounds();
    return static_cast<size_t>(std::count(sounds.begin() + static_cast<long>(from), sounds.end(), name));
}

}  // namespace

// Choice 0 is the way on without a decoration. For flowers it ends the step through the
// controller, with click and completion sounds and particles; for candles the same choice must
// stay quiet yet still lead to the finish.
TEST_F(DecorationRun, GoingOnWithoutAFlowerHidesThemAllWithTheStepSoundAndAWithoutACandleSilently) {
    Build(5);
    OpenStep(3);
    sim->OnClickFlower(1);
    sim->OnClickFlower(2);
    ASSERT_EQ(sim->flowers().size(), 2u);
    const size_t before = PresentationRecord::Sounds().size();
    sim->OnClickFlower(0);
    // The flowers picked earlier are deactivated, not destroyed or unlisted, so each handle must
    // still resolve before its object is looked at.
    for (const auto& flower : sim->flowers()) {
        ASSERT_TRUE(flower);
        EXPECT_FALSE(flower->gameObject()->activeSelf());
    }
    EXPECT_EQ(SoundsSince(before, "btnClick"), 1u);
    EXPECT_EQ(SoundsSince(before, "stepComplete"), 1u);
    EXPECT_TRUE(sim->stepCompleteParticles->isPlaying());
    // The count rises although no flower stays visible, so it counts ended flower steps and not
    // flowers on the grave.
    EXPECT_EQ(sim->flowersPlaced, 1);
    EXPECT_EQ(sim->currentStep, 4);

    OpenStep(4);
    // The flower step left these particles playing. They are stopped and emptied here so that the
    // later check can only be tripped by the candle choice.
    sim->stepCompleteParticles->Stop();
    sim->stepCompleteParticles->Clear();
    // Taken after the step has opened, so sounds made on the way there do not count against the
    // candle choice.
    const size_t atCandles = PresentationRecord::Sounds().size();
    sim->OnClickCandle(0);
    EXPECT_EQ(PresentationRecord::Sounds().size(), atCandles) << "no candle, no sound";
    EXPECT_FALSE(sim->stepCompleteParticles->isPlaying());
    EXPECT_EQ(sim->candlesPlaced, 1);
    Frames(2);
    EXPECT_EQ(FinishScreens(), 1);
}

// Follows one flower through its life under the finger: short and long presses, a drag, a drag far
// off screen, then removal by its close button. The parts run in order, each starting from the
// state the one before left.
TEST_F(DecorationRun, TheFingerTapsOrDragsADecorationInItsPlaneAndTheCloseButtonRemovesIt) {
    Build(5);
    OpenStep(3);
    sim->OnClickFlower(1);
    DragDropFlower* flower = sim->flowers().back().Get();
    ASSERT_NE(flower, nullptr);
    Transform* t = flower->transform();
    EXPECT_EQ(t->position(), sim->decorationSpawn);
    EXPECT_TRUE(flower->closeGo->activeSelf()) << "a new decoration offers its close button";

    // A press and release on either side of the tap bound (frames of 1/60 s).
    struct Press {
        // Frames between press and release. Down already runs one frame, so the loop adds
        // heldFrames - 1 before Up: 5 frames is about 0.083 s and still a tap, 7 is about 0.117 s
        // and no longer one. Six frames, 0.1 s, is left out because it sits too near the bound.
        int heldFrames;
        bool closeShown;
    } presses[] = {{4, true}, {5, true}, {7, false}, {20, false}};
    for (const Press& p : presses) {
        Down(OnScreen(t->position()));
        Frames(p.heldFrames - 1);
        Up();
        EXPECT_EQ(flower->closeGo->activeSelf(), p.closeShown) << p.heldFrames << " frames held";
    }

    // A drag: the decoration follows the finger and keeps its depth; far off it stays on the stone.
    const glm::vec3 start = t->position();
    // The target is projected to the screen for the finger, and the drag has to turn that point
    // back into the same place in the flower's plane, within 0.02 units.
    const glm::vec3 target = start + glm::vec3(0.3f, -0.3f, 0.0f);
    Down(OnScreen(start));
    Frames(6);  // held past the tap bound
    Move(OnScreen(target));
    EXPECT_NEAR(t->position().x, target.x, 0.02f);
    EXPECT_NEAR(t->position().y, target.y, 0.02f);
    EXPECT_FLOAT_EQ(t->position().z, start.z) << "it slides in the plane facing the player";
    Move({-5000.0f, 99999.0f});
    // The smallest x and y a dragged decoration may reach here; the 1e-4 only absorbs float
    // rounding.
    EXPECT_GE(t->position().x, -0.62f - 1e-4f);
    EXPECT_GE(t->position().y, 1.78f - 1e-4f) << "held on the grave's front, not lost off screen";
    EXPECT_FLOAT_EQ(t->position().z, start.z);
    Up();
    EXPECT_FALSE(flower->closeGo->activeSelf());

    // Tap again for the close button, then touch it: the flower goes, still listed.
    Down(OnScreen(t->position()));
    // Released one frame after the press, so it counts as a tap. The drag left the close button
    // hidden, so this tap has to turn it on.
    Up();
    ASSERT_TRUE(flower->closeGo->activeSelf());
    Down(OnScreen(flower->closeGo->transform()->position()));
    Up();
    EXPECT_FALSE(flower->gameObject()->activeSelf());
    // Removal only deactivates the flower. It stays in the list, which is also why the raw pointer
    // can still be read after the touch.
    EXPECT_EQ(sim->flowers().size(), 1u);
}

// Confirming locks a flower in three ways: it may not move, its collider is off, and its close
// button is hidden. The same press and move that would drag an unconfirmed flower must then leave
// its position exactly equal.
TEST_F(DecorationRun, AConfirmedDecorationIgnoresTheFinger) {
    Build(5);
    OpenStep(3);
    sim->OnClickFlower(1);
    DragDropFlower* flower = sim->flowers().back().Get();
    sim->OnFlowerPlaced();
    EXPECT_FALSE(flower->canMove);
    EXPECT_FALSE(flower->GetComponent<Collider>()->enabled);
    EXPECT_FALSE(flower->closeGo->activeSelf());
    const glm::vec3 at = flower->transform()->position();
    Down(OnScreen(at));
    Move(OnScreen(at + glm::vec3(0.3f, 0.2f, 0.0f)));
    Up();
    EXPECT_EQ(flower->transform()->position(), at);
    EXPECT_FALSE(flower->closeGo->activeSelf());
}

// A second confirm (or a late skip) once the step has ended must neither skip the next step nor
// finish the level again.
TEST_F(DecorationRun, EachDecorationStepTakesOneConfirmAndTheLevelFinishesOnce) {
    // Flower confirms are repeated in the same frame and again a second later, then the candle
    // confirm is repeated and followed by stray NextStep calls, both at once and some frames on.
    Build(5, 0);
    OpenStep(3);
    sim->OnClickFlower(1);
    sim->OnFlowerPlaced();
    sim->OnFlowerPlaced();
    EXPECT_EQ(sim->currentStep, 4) << "the candle step is not skipped";
    EXPECT_EQ(sim->flowersPlaced, 1);
    Seconds(1.0);
    sim->OnFlowerPlaced();  // during the pause before the candle step opens
    EXPECT_EQ(sim->currentStep, 4);
    OpenStep(4);
    sim->OnClickCandle(1);
    sim->OnCandlePlaced();
    sim->OnCandlePlaced();
    sim->NextStep();
    Frames(3);
    sim->NextStep();
    Seconds(1.5);
    EXPECT_EQ(FinishScreens(), 1);
    EXPECT_EQ(sim->candlesPlaced, 1);
}

// The number of flower steps already ended picks the target spot. With one spot left and
// flowersPlaced at 1, index 1 is past the end and the flower gets a null spot; with flowersPlaced
// back at 0 it gets spot 0.
TEST_F(DecorationRun, RepeatedConfirmsPastTheAuthoredSpotsSetNoSpot) {
    Build(5);
    OpenStep(3);
    sim->flowersTargetTransforms.resize(1);
    sim->flowersPlaced = 1;  // as after a confirm in an earlier flower step
    sim->OnClickFlower(1);
    EXPECT_EQ(sim->flowers().back()->desiredPosTransform, nullptr);
    sim->flowersPlaced = 0;
    sim->OnClickFlower(1);
    EXPECT_EQ(sim->flowers().back()->desiredPosTransform, sim->flowersTargetTransforms[0]);
}

TEST_F(DecorationRun, CandlesFlickerAndLowerDecorationsDrawOverHigherOnes) {
    Build(5);
    OpenStep(3);
    sim->OnClickFlower(1);
    sim->OnClickFlower(1);
    // Both flowers may lie under this point, so the test does not assume which one takes the
    // finger; it sorts them by height afterwards.
    const glm::vec3 p = sim->flowers()[0]->transform()->position();
    Down(OnScreen(p));
    Move(OnScreen(p + glm::vec3(0.0f, 0.4f, 0.0f)));
    Up();
    auto* a = sim->flowers()[0].Get();
    auto* b = sim->flowers()[1].Get();
    ASSERT_NE(a->transform()->position().y, b->transform()->position().y) << "one of them was dragged up";
    auto* low = a->transform()->position().y < b->transform()->position().y ? a : b;
    auto* high = low == a ? b : a;
    EXPECT_GT(low->GetComponent<SpriteRenderer>()->sortingOrder, high->GetComponent<SpriteRenderer>()->sortingOrder);
    sim->OnFlowerPlaced();
    OpenStep(4);
    sim->OnClickCandle(1);
    Transform* flame = sim->candles().back()->transform()->Find("flame");
    ASSERT_NE(flame, nullptr);
    auto* glow = flame->gameObject()->GetComponent<SpriteRenderer>();
    // Half a second of the flame's alpha, one sample a frame. The spread between highest and
    // lowest shows the flicker without depending on its phase.
    std::vector<float> alphas;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        alphas.push_back(glow->color.a);
    }
    EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()) - *std::min_element(alphas.begin(), alphas.end()), 0.1f);
    EXPECT_GT(glow->sortingOrder, sim->candles().back()->GetComponent<SpriteRenderer>()->sortingOrder);
}

// The flower list's own tutorial comes with a pick on player level 4 only; the drag hints show on
// the level each names.
TEST_F(DecorationRun, TutorialsShowOnTheirLevelsOnly) {
    struct Row {
        int playerLevel;
        bool listTip;
        bool flowerHint;
    };
    // Every row builds the game afresh, which also renews sim. Objects from an earlier row must
    // not be used in the next.
    for (Row row : {Row{3, false, true}, Row{4, true, false}, Row{5, false, false}}) {
        SCOPED_TRACE(row.playerLevel);
        Build(row.playerLevel);
        OpenStep(3);
        auto* hint = sim->stepGos[3]->GetComponentInChildren<DragTutorial>();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->tutorial->activeSelf(), row.flowerHint);
        sim->OnClickFlower(1);
        EXPECT_EQ(sim->flowersManager->tutorialGo->activeSelf(), row.listTip);
        // Runs 126 frames, by which time the list tip shown on level 4 has closed by itself. On
        // the other levels it was never open.
        Seconds(2.1);
        EXPECT_FALSE(sim->flowersManager->tutorialGo->activeSelf());
        engine.LoadSceneNow(0);
    }
}

TEST(DecorationLevelFile, ReadsTheDecorationsAndNamesTheBadEntry) {
    CleaningLevel level;
    std::string error;
    ASSERT_TRUE(LoadCleaningLevel(GC_CONTENT_DIR "/levels/level01.json", level, error)) << error;
    EXPECT_EQ(level.decorations.steps, (std::array<std::string, 3>{"flower", "candle", "special"}));
    EXPECT_EQ(level.decorations.specialSpots.size(), 2u);
    EXPECT_FALSE(level.decorations.flowerSpots.empty());

    // Left open on purpose: each case appends its decorations value and the closing brace, so the
    // rest of the level is the same in all of them.
    const std::string base = R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {}, {}], "decorations": )";
    // Each value breaks one rule, paired with the start of the message expected after the file
    // name. In the area case min x is 1 and max x is 0; in the flowerSpots case the second spot
    // has two numbers, so the message names index 1.
    const std::pair<const char*, const char*> bad[] = {
        {R"([])", "decorations: must be an object"},
        {R"({"steps": ["flower"]})", "decorations.steps: must name"},
        {R"({"steps": ["flower", "vase", "special"]})", "decorations.steps[1]"},
        {R"({"spawn": [0, 1]})", "decorations.spawn"},
        {R"({"area": {"min": [1, 1], "max": [0, 2]}})", "decorations.area: min must not"},
        {R"({"flowerSpots": [[0, 1, 2], [0, 1]]})", "decorations.flowerSpots[1]"},
        {R"({"specialSpots": [[0, 1, 2]]})", "decorations.specialSpots: must give two"},
        {R"({"size": 0})", "decorations.size"},
    };
    for (auto [decorations, where] : bad) {
        EXPECT_FALSE(ParseCleaningLevel(base + decorations + "}", "levels/x.json", level, error)) << decorations;
        EXPECT_NE(error.find(std::string("levels/x.json: ") + where), std::string::npos) << error;
    }
}

// Two separate behaviours: the item is driven by real finger input through the engine, while the
// slot's OnDrop is called directly with hand-made event data.
TEST(DragBehaviours, AnItemFollowsTheFingerAndASlotTakesWhatIsDroppedOnIt) {
    Engine engine;
    EventSystem::Get();  // finger events for colliders
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    Camera* cam = camGo->AddComponent<Camera>();
    GameObject* item = GameObject::Create("item");
    item->transform()->SetPosition({0.0f, 0.0f, 4.0f});
    item->AddComponent<BoxCollider>();
    item->AddComponent<DragDropItem>();
    engine.Step(1.0 / 60.0);
    const glm::vec2 at(cam->WorldToScreenPoint(item->transform()->position()));
    engine.input.PushDown(0, at);
    engine.Step(1.0 / 60.0);
    engine.input.PushMove(0, at + glm::vec2(100.0f, 0.0f));
    engine.Step(1.0 / 60.0);
    // The finger went 100 pixels to the right, so the item must follow in x while its depth of 4
    // stays.
    EXPECT_GT(item->transform()->position().x, 0.1f);
    EXPECT_FLOAT_EQ(item->transform()->position().z, 4.0f);
    std::vector<std::string> lines;
    for (const auto& line : engine.log.lines)
        if (line.message.find(" ITEM") != std::string::npos) lines.push_back(line.message);
    // Stops the test here if lines are lacking, since the next two checks index the list directly.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "DOWN ITEM");
    EXPECT_EQ(lines[1], "DRAG ITEM");

    GameObject* slotGo = GameObject::Create("slot");
    slotGo->AddComponent<RectTransform>()->anchoredPosition = {40.0f, -20.0f};
    auto* slot = slotGo->AddComponent<ItemSlot>();
    GameObject* card = GameObject::Create("card");
    card->AddComponent<RectTransform>()->anchoredPosition = {300.0f, 300.0f};
    // Its pointerDrag is left unset, so the slot has nothing to place and the card must stay where
    // it is.
    PointerEventData nothing;
    slot->OnDrop(nothing);  // a drop with nothing dragged
    EXPECT_EQ(card->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(300.0f, 300.0f));
    PointerEventData dropped;
    dropped.pointerDrag = card;
    slot->OnDrop(dropped);
    // The slot gives the dropped card its own anchored position, so the card jumps from (300, 300)
    // to (40, -20).
    EXPECT_EQ(card->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(40.0f, -20.0f));
}
