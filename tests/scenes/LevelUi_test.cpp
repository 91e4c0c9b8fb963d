// The shared screens of a level scene as built for play: the settings switches pressed with the
// finger through their buttons change the record, the store and the mixer; the panel listens for
// videos before it was ever opened; the popups and the karma counter show their words.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/Text.h"
#include "game/scenes/LevelUi.h"
#include "game/scenes/UiBuild.h"
#include "game/services/GameSettings.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/BackgroundManager.h"
#include "game/ui/DisplayKarmaPts.h"
#include "game/ui/MsgPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PresentationRecord.h"
#include "game/ui/SettingManager.h"

using namespace engine;

namespace {
struct LevelUiRun : ::testing::Test {
    // Declared before the engine, so it is destroyed after the engine that was handed its address.
    MemoryStore store;
    Engine engine;
    // Filled in when the Level scene is built, so it may be used once SetUp has loaded that scene.
    GameObject* settingsGo = nullptr;

    void SetUp() override {
        engine.SetStore(&store);
        engine.screen.renderWidth = 1080;
        engine.screen.renderHeight = 1920;
        // The order gives the numbers that LoadSceneNow takes below: Boot is 0, Level is 1.
        engine.scenes.SetBuildList({"Boot", "Level"});
        engine.scenes.Register("Boot", [] {
            // The tests reach both managers through their Instance while Level is running, so they
            // have to outlive the change of scene.
            GameObject::Create("SaveManager")->AddComponent<SaveManager>();
            GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
        });
        // Runs when the scene is loaded, not here; it captures this so that the settings object
        // lands in the fixture's own field.
        engine.scenes.Register("Level", [this] {
            gamescenes::BuildAudioManager();
            gamescenes::BuildBackdrop();
            Transform* canvas = gamescenes::AddCanvas("Canvas");
            gamescenes::BuildPopups(canvas);
            gamescenes::BuildSettings(canvas, settingsGo);
        });
        engine.LoadSceneNow(0);
        // Boot gets a frame of its own before the level's screens are built on top of its
        // managers.
        Frames(1);
        engine.LoadSceneNow(1);
        Frames(2);
        // A sound that does not load or a switch short of pictures is logged as an error.
        for (const auto& line : engine.log.lines) EXPECT_FALSE(line.type == LogType::Error) << line.message;
    }
    void Frames(int n) {
        // A fixed step of a sixtieth of a second keeps timing independent of the machine: 100
        // frames are about 1.67 seconds of game time.
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    // Press and release on the middle of an active interface object, as a finger would once it
    // has been on screen a moment.
    void Tap(const std::string& path) {
        // Rounded up so the wait is not cut short by a part of a frame: 0.26 s would be 15.6
        // frames and becomes 16.
        Frames(static_cast<int>(std::ceil(PressGuard::kSeconds * 60.0)));
        GameObject* target = engine.FindByPath(path);
        // A failed assertion here leaves Tap but not the test that called it, which goes on to its
        // own checks.
        ASSERT_NE(target, nullptr) << path << " is not an active object";
        auto corners = target->GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so half their sum is the centre: (100, 200) and
        // (300, 260) give (200, 230). The canvas then turns that point into the screen position
        // the input expects.
        glm::vec2 at = target->GetComponentInParent<Canvas>()->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        engine.input.PushDown(0, at);
        // The press and the release fall in separate frames, so the interface sees the finger down
        // before it sees it lifted.
        Frames(1);
        engine.input.PushUp(0, at);
        Frames(1);
    }
    static SaveState& Record() { return SaveManager::Instance->state; }
    // Reads back what was written to the store rather than the live record, so a switch that
    // changes memory without saving is caught. A record must already be stored under "system".
    SaveState Stored() const { return *SaveHelper::Deserialize(*store.GetString("system")); }
    static float Db(const char* name) {
        // Starts at a value that differs from the 0 dB of a switch that is on, so a parameter that
        // cannot be read does not pass for one.
        float db = 1.0f;
        EXPECT_TRUE(AudioMixer::Get().GetFloat(name, db));
        return db;
    }
};
}  // namespace

TEST_F(LevelUiRun, SettingsSwitchesPressedWithTheFingerSaveAndSetTheMixer) {
    ASSERT_FALSE(settingsGo->activeSelf()) << "hidden at start";
    // Tap needs an active object, so the panel has to be open before the switches inside it can be
    // pressed.
    Tap("Canvas/settingsBtn");
    ASSERT_TRUE(settingsGo->activeInHierarchy());
    EXPECT_EQ(PresentationRecord::Sounds().back(), "btnClick");
    ASSERT_NE(SettingManager::instance, nullptr);
    SettingManager& panel = *SettingManager::instance;
    EXPECT_EQ(panel.versionText->text, std::string("v").append(Application::version()));

    struct Case {
        const char* button;
        // A pointer to member lets one loop read the same switch from both the live record and the
        // stored copy.
        bool SaveState::*field;
        std::vector<const char*> levels;  // mixer parameters that follow the switch
        // Null for the switch that shows its state as the words ON and OFF instead of a colour.
        Image* image;
    };
    const Case cases[] = {
        {"musicImg", &SaveState::musicOn, {"musicVol"}, panel.musicImg},
        {"sfxImg", &SaveState::soundOn, {"sfxVol", "masterVol"}, panel.sfxImg},
        {"vibImg", &SaveState::vibrationOn, {}, panel.vibImg},
        {"autoCompleteBtn", &SaveState::autoComplete, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const bool before = Record().*c.field;
        // The first press flips the switch and the second restores it, so both directions are
        // checked whatever the starting value, and the next case finds the record as it was.
        for (bool expected : {!before, before}) {
            Tap(std::string("settingsGo/panel/") + c.button);
            EXPECT_EQ(Record().*c.field, expected);
            EXPECT_EQ(Stored().*c.field, expected) << "each press is saved";
            for (const char* level : c.levels) EXPECT_EQ(Db(level), expected ? 0.0f : AudioMixer::kSilentDb) << level;
            if (c.image) EXPECT_EQ(c.image->color, panel.onOffColors[expected ? 1 : 0]);
            else EXPECT_EQ(panel.autoCompOnText->text, expected ? "ON" : "OFF");
        }
    }

    // With no consent given the policy and terms buttons show; they open the pages.
    Tap("PrivacySettingsButton/PrivacyPolicy");
    Tap("PrivacySettingsButton/TermOfUse");
    auto* platform = dynamic_cast<RecordingPlatformServices*>(engine.platform);
    ASSERT_NE(platform, nullptr);
    // The whole list is compared, so the order of the two presses counts and an extra page opened
    // would fail.
    EXPECT_EQ(platform->openedUrls, (std::vector<std::string>{GameSettings::Get().privacyPolicyLink,
                                                              GameSettings::Get().termsOfUseLink}));

    Tap("settingsGo/panel/closeBtn");
    EXPECT_FALSE(settingsGo->activeSelf());
}

TEST_F(LevelUiRun, AVideoIsSilencedBeforeThePanelWasEverOpened) {
    ASSERT_NE(SettingManager::instance, nullptr);
    // No frame is stepped between this call and the mixer checks, so the silencing has to happen
    // within the call itself.
    ASSERT_TRUE(NorvaManager::Instance->ShowRewardingAd("scrapeSelect", [](bool) {}));
    EXPECT_EQ(Db("musicVol"), AudioMixer::kSilentDb);
    EXPECT_EQ(Db("sfxVol"), AudioMixer::kSilentDb);
}

TEST_F(LevelUiRun, PopupsAndCounterShowTheirWords) {
    // Passing false lets the search return hidden objects, which both popups are at this point.
    GameObject* msg = engine.FindByPath("MsgPopup/msgPopup", false);
    GameObject* ads = engine.FindByPath("PopupManager/adsPopup", false);
    ASSERT_TRUE(msg && ads);
    EXPECT_FALSE(msg->activeSelf());
    EXPECT_FALSE(ads->activeSelf());

    MsgPopup::instance->ShowMsg("Not Enough Karma");
    EXPECT_TRUE(msg->activeSelf());
    EXPECT_EQ(MsgPopup::instance->msgText->text, "Not Enough Karma");
    PopupManager::instance->ShowAdsPopup();
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_EQ(PresentationRecord::Popups(),
              (std::vector<std::string>{"Not Enough Karma", "No video available right now. Please try again later."}));
    // Nothing here closes the popups; they must hide themselves within these 100 frames.
    Frames(100);
    EXPECT_FALSE(msg->activeSelf());
    EXPECT_FALSE(ads->activeSelf());

    Text* karma = DisplayKarmaPts::instance->karmaPtsText;
    EXPECT_EQ(karma->text, std::to_string(Record().karmaPts));
    Record().karmaPts = 1250;
    // The record was changed directly, so the counter is asked to redraw; the text is then looked
    // up by path to check the object on the canvas itself.
    DisplayKarmaPts::instance->UpdateKarmaPts();
    EXPECT_EQ(engine.FindByPath("Canvas/DisplayKarmaPts/karmaPtsText")->GetComponent<Text>()->text, "1250");

    // Sounds are reported by the object that plays them: each source is named after its field.
    for (auto field : {&AudioManager::btnClick, &AudioManager::startStep, &AudioManager::stepComplete,
                       &AudioManager::buyItem, &AudioManager::error}) {
        AudioSource* source = AudioManager::instance->*field;
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameObject()->name, AudioManager::FieldName(field));
    }
}

// A level that names its backdrop shows that one scene and nothing else.
TEST(LevelBackdrop, ALevelsOwnBackdropIsTheOnlyOne) {
    Engine engine;
    // No scene is loaded in this test, so the engine is made current by hand before the builder
    // creates its objects.
    engine.MakeCurrent();
    gamescenes::BuildBackdrop({"art/backgrounds/churchyard_snow.png"});
    auto* manager = engine.FindByPath("BackdropCanvas/BackgroundManager")->GetComponent<BackgroundManager>();
    ASSERT_NE(manager, nullptr);
    // One named picture must give exactly one entry in each of the two lists.
    EXPECT_EQ(manager->bgSps.size(), 1u);
    EXPECT_EQ(manager->bg2Sps.size(), 1u);
}
