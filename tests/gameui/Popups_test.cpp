// The shared popups and effects of a level scene: a second popup within the first one's time,
// the karma counter, and the colour and size pulses.
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/state/SaveManager.h"
#include "game/ui/ColorPulse.h"
#include "game/ui/DisplayKarmaPts.h"
#include "game/ui/MsgPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PresentationRecord.h"
#include "game/ui/PulsateGameObj.h"

using namespace engine;

namespace {
// Plays out timed interface behaviour by stepping the engine 1/60 s at a time and checking
// visibility, text, colour and scale at chosen frames. Components are wired by hand, and an active
// object wakes inside AddComponent, before its fields can be set; so several tests switch the
// object off and on again, or build it inactive, to have activation run with the fields filled in.
// The popup checks sit a few frames either side of each deadline, so rounding in the summed frame
// times does not matter. The store is declared before the engine, which is given a pointer to it,
// and so outlives it.
struct SceneRun : ::testing::Test {
    MemoryStore store;
    Engine engine;
    void SetUp() override { engine.SetStore(&store); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
};
}  // namespace

TEST_F(SceneRun, ASecondMessageReplacesTheFirstAndGetsItsOwnSecond) {
    auto* popup = GameObject::Create("MsgPopup")->AddComponent<MsgPopup>();
    popup->msgPopup = GameObject::Create("msgPopup", popup->transform());
    popup->msgText = GameObject::Create("msgText", popup->msgPopup->transform())->AddComponent<Text>();
    popup->gameObject()->SetActive(false);
    popup->gameObject()->SetActive(true);
    EXPECT_FALSE(popup->msgPopup->activeSelf()) << "hidden whenever the popup becomes active";
    ASSERT_EQ(MsgPopup::instance, popup);

    Frames(1);
    popup->ShowMsg("Not Enough Karma");
    Frames(30);
    popup->ShowMsg("No Ads");
    EXPECT_EQ(popup->msgText->text, "No Ads");
    // This is 88 frames after the first message, well past its 60, but only 58 after the second.
    // Three more make 61, just over the second message's own second.
    Frames(58);
    EXPECT_TRUE(popup->msgPopup->activeSelf()) << "the first message's second must not hide the second one";
    Frames(3);
    EXPECT_FALSE(popup->msgPopup->activeSelf());
    EXPECT_EQ(PresentationRecord::Popups(), (std::vector<std::string>{"Not Enough Karma", "No Ads"}));
}

TEST_F(SceneRun, NoVideoPopupHidesOneAndAHalfSecondsAfterTheLastRequest) {
    auto* manager = GameObject::Create("PopupManager")->AddComponent<PopupManager>();
    manager->adsPopup = GameObject::Create("adsPopup", manager->transform());
    GameObject::Create("text", manager->adsPopup->transform())->AddComponent<Text>()->text = "No video available";
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    Frames(1);
    manager->ShowAdsPopup();
    Frames(60);
    manager->ShowAdsPopup();
    // One and a half seconds are 90 frames. Here 148 have passed since the first request but 88
    // since the last, so the popup must still show; at 91 it must be gone.
    Frames(88);
    EXPECT_TRUE(manager->adsPopup->activeSelf());
    Frames(3);
    EXPECT_FALSE(manager->adsPopup->activeSelf());
    EXPECT_EQ(PresentationRecord::Popups().back(), "No video available");
}

TEST_F(SceneRun, KarmaCounterShowsTheRecordAtOnce) {
    // Created before the counter, so that the record exists when the counter becomes active and
    // reads it.
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    auto* counter = GameObject::Create("DisplayKarmaPts")->AddComponent<DisplayKarmaPts>();
    counter->karmaPtsText = GameObject::Create("karmaPtsText", counter->transform())->AddComponent<Text>();
    counter->gameObject()->SetActive(false);
    counter->gameObject()->SetActive(true);
    EXPECT_EQ(counter->karmaPtsText->text, "0");
    SaveManager::Instance->state.karmaPts = 12500;
    DisplayKarmaPts::instance->UpdateKarmaPts();
    EXPECT_EQ(counter->karmaPtsText->text, "12500");
    // A negative balance is shown as it is, not raised to zero.
    SaveManager::Instance->state.karmaPts = -3;
    DisplayKarmaPts::instance->UpdateKarmaPts();
    EXPECT_EQ(counter->karmaPtsText->text, "-3");
}

TEST_F(SceneRun, ColourPulseBlendsByFrameTimeAndEndsEachChangeExactly) {
    GameObject* label = GameObject::Create("label");
    // Inactive before the components are added, so the pulse first wakes when its colours are in
    // place.
    label->SetActive(false);
    label->AddComponent<Text>();
    auto* pulse = label->AddComponent<ColorPulse>();
    pulse->colors = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    // Runs a frame first so that the frame time is 1/60 s when the label is activated; the first
    // blend happens inside SetActive and already uses it.
    Frames(1);
    label->SetActive(true);  // starts in a frame of 1/60 s
    const float first = label->GetComponent<Text>()->color.r;
    EXPECT_NEAR(first, 1.0f / 60.0f, 1e-4f);
    Frames(60);  // sixty frame times of 1/60 s add up to a hair under 1 in floats: one more frame
    EXPECT_EQ(label->GetComponent<Text>()->color.r, 1.0f) << "the change ends exactly on colour 1";
    Frames(1);
    EXPECT_LT(label->GetComponent<Text>()->color.r, 1.0f) << "and turns back";
    // Deactivation freezes the colour where it stands, part way through a change, rather than
    // putting back a starting colour.
    label->SetActive(false);
    const float kept = label->GetComponent<Text>()->color.r;
    Frames(10);
    EXPECT_EQ(label->GetComponent<Text>()->color.r, kept);
}

TEST_F(SceneRun, SizePulseGrowsFirstThenShrinksBetweenItsBounds) {
    auto* pulse = GameObject::Create("PulsateGameObj")->AddComponent<PulsateGameObj>();
    pulse->gameObj = GameObject::Create("target");
    Frames(1);  // Start
    Frames(1);
    // Two frames in, grow is already false while the scale stands above 1. The test pins that
    // pairing, so moving the point where the flag flips fails here.
    EXPECT_FALSE(pulse->grow);
    EXPECT_GT(pulse->gameObj->transform()->localScale.x, 1.0f);
    // Both start outside the expected range of 1 to 1.25, so the first sample replaces them.
    float largest = 0.0f, smallest = 10.0f;
    // The 120 frames, two seconds, must take in both a peak and a return to the smallest size.
    // Reading x for one bound and y for the other covers both axes.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, pulse->gameObj->transform()->localScale.x);
        smallest = std::min(smallest, pulse->gameObj->transform()->localScale.y);
    }
    // The bounds must be hit almost to the last float digit in some frame, so a pulse that
    // overshoots, or turns back just short of them, fails.
    EXPECT_FLOAT_EQ(largest, 1.25f);
    EXPECT_FLOAT_EQ(smallest, 1.0f);
}
