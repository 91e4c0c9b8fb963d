// The settings panel and the audio manager on the mixer: the switches, and the levels a
// full-screen video leaves behind, also once the panel's scene is gone.
#include <gtest/gtest.h>
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PresentationRecord.h"
#include "game/ui/SettingManager.h"
#include "publisher/NorvaRewardedAds.h"

using namespace engine;

namespace {
struct SettingsRun : ::testing::Test {
    // Declared before the engine, which is handed its address. Members are destroyed in reverse
    // order, so the store outlives the engine.
    MemoryStore store;
    Engine engine;
    // Two separate objects, so comparing the pointers tells which state is shown. The sprite lists
    // below keep off at index 0 and on at index 1.
    SpritePtr off = std::make_shared<Sprite>(), on = std::make_shared<Sprite>();

    void SetUp() override {
        // The store must be in place before Boot is loaded, because SaveManager is created there.
        engine.SetStore(&store);
        engine.scenes.SetBuildList({"Boot", "Level", "Other"});
        engine.scenes.Register("Boot", [] {
            GameObject::Create("SaveManager")->AddComponent<SaveManager>();
            GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
        });
        // The builder runs at every load of Level, so loading it again creates a fresh panel and
        // audio manager.
        engine.scenes.Register("Level", [this] {
            auto* panel = GameObject::Create("SettingManager")->AddComponent<SettingManager>();
            panel->audioMixer = &AudioMixer::Get();
            panel->onOffColors = {{0.5f, 0.5f, 0.5f, 1.0f}, {1, 1, 1, 1}};
            panel->musicImg = GameObject::Create("musicImg", panel->transform())->AddComponent<Image>();
            panel->musicSprites = {off, on};
            panel->sfxImg = GameObject::Create("sfxImg", panel->transform())->AddComponent<Image>();
            panel->sfxSprites = {off, on};
            panel->autoCompOnText = GameObject::Create("autoCompOnText", panel->transform())->AddComponent<Text>();
            panel->versionText = GameObject::Create("versionText", panel->transform())->AddComponent<Text>();
            auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            audio->masterAM = &AudioMixer::Get();
            audio->soundImg = GameObject::Create("soundImg", audio->transform())->AddComponent<Image>();
            audio->soundSprites = {off, on};
            // Only btnClick gets a source. The error field stays unset, and the last test relies
            // on that.
            audio->btnClick = GameObject::Create("btnClick", audio->transform())->AddComponent<AudioSource>();
        });
        engine.scenes.Register("Other", [] {});
        engine.LoadSceneNow(0);
        // Gives the save and ad managers one frame before Level builds the panel that works with
        // them. Both managers must survive the scene changes, since the tests reach them through
        // Instance afterwards.
        Frames(1);
        engine.LoadSceneNow(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    static SaveState& Record() { return SaveManager::Instance->state; }
    // Starts at 1.0, a level that no test expects, so a failed read cannot pass for full volume at
    // 0 or silence at -80.
    static float Db(const char* name) {
        float db = 1.0f;
        EXPECT_TRUE(AudioMixer::Get().GetFloat(name, db));
        return db;
    }
    // Checks the silence before any frame runs, then steps past the end of the video. At 60 steps
    // a second, a length of 10 seconds would give 605 steps, the last five being slack. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void WatchVideo() {
        ASSERT_TRUE(NorvaManager::Instance->ShowRewardingAd("scrapeSelect", [](bool) {}));
        EXPECT_EQ(Db("musicVol"), -80.0f) << "silent while the video plays";
        EXPECT_EQ(Db("sfxVol"), -80.0f);
        Frames(static_cast<int>(norva::NorvaRewardedAds::kVideoSeconds * 60) + 5);
    }
    // Counts exact matches over the whole log since the fixture started, so lines from SetUp count
    // as well.
    int Lines(const std::string& message) const {
        int n = 0;
        for (auto& line : engine.log.lines) n += line.message == message;
        return n;
    }
};
}  // namespace

TEST_F(SettingsRun, MusicOffLeavesBothSilentAfterAVideoUntilThePanelOpens) {
    // Writes the live record directly. The mixer does not follow until CheckSettings applies the
    // record.
    Record().musicOn = false;
    SettingManager::instance->CheckSettings();
    EXPECT_EQ(Db("musicVol"), -80.0f);
    EXPECT_EQ(Db("sfxVol"), 0.0f);
    WatchVideo();
    EXPECT_EQ(Db("musicVol"), -80.0f);
    EXPECT_EQ(Db("sfxVol"), -80.0f) << "effects stay silent: they come back only with music";
    // Switching the panel off and on applies the record again. Sound is still on there, so effects
    // return to 0, while music stays at -80 because musicOn is false.
    SettingManager::instance->gameObject()->SetActive(false);
    SettingManager::instance->gameObject()->SetActive(true);
    EXPECT_EQ(Db("sfxVol"), 0.0f);
    EXPECT_EQ(Db("musicVol"), -80.0f);
}

TEST_F(SettingsRun, MusicOnEffectsOffGetsBothBackAfterAVideo) {
    Record().soundOn = false;
    SettingManager::instance->CheckSettings();
    WatchVideo();
    EXPECT_EQ(Db("musicVol"), 0.0f);
    EXPECT_EQ(Db("sfxVol"), 0.0f) << "until CheckSettings runs again";
    // One line belongs to the silencing and one to the return. As the count covers the whole log,
    // the CheckSettings call above must have written neither.
    EXPECT_EQ(Lines("#### SettingsManager:: ToggleMusic:: sound: False"), 1);
    EXPECT_EQ(Lines("#### SettingsManager:: ToggleMusic:: sound: True"), 1);
    SettingManager::instance->CheckSettings();
    EXPECT_EQ(Db("sfxVol"), -80.0f);
}

TEST_F(SettingsRun, ToggleSoundsOnWithMusicOffDoesNothing) {
    Record().musicOn = false;
    // -40 is neither the silent level nor the full one, so a write of -80 or 0 by ToggleSounds
    // would show.
    AudioMixer::Get().SetFloat("musicVol", -40.0f);
    AudioMixer::Get().SetFloat("sfxVol", -40.0f);
    const size_t lines = engine.log.lines.size();
    SettingManager::instance->ToggleSounds(true);
    EXPECT_EQ(engine.log.lines.size(), lines);
    EXPECT_EQ(Db("musicVol"), -40.0f);
    EXPECT_EQ(Db("sfxVol"), -40.0f);
}

TEST_F(SettingsRun, ThePauseListenerKeepsWorkingAfterItsPanelsSceneIsGone) {
    // Loading Other destroys the panel and clears its instance pointer, yet its listener must
    // still silence and restore the mixer. Nothing may go through SettingManager::instance until
    // Level is loaded again.
    engine.LoadSceneNow(2);
    ASSERT_EQ(SettingManager::instance, nullptr);
    WatchVideo();
    EXPECT_EQ(Db("musicVol"), 0.0f);
    engine.LoadSceneNow(1);  // a second panel adds its own listener beside the first
    // Taken after the first video, so only the second one's stop lines are counted.
    const size_t before = engine.log.lines.size();
    WatchVideo();
    int stops = 0;
    for (size_t i = before; i < engine.log.lines.size(); ++i)
        stops += engine.log.lines[i].message == "#### SettingsManager:: OnPauseGameMusic:: stop: True";
    // One stop comes from the listener of the destroyed panel and one from the new panel's. A
    // listener removed together with its panel would give 1.
    EXPECT_EQ(stops, 2);
}

TEST_F(SettingsRun, SwitchesSaveFlipBackAndLabelTheirState) {
    SettingManager& panel = *SettingManager::instance;
    EXPECT_EQ(panel.versionText->text, std::string("v").append(Application::version()));
    EXPECT_EQ(panel.autoCompOnText->text, "OFF");
    panel.OnClickAutoComplete();
    EXPECT_EQ(panel.autoCompOnText->text, "ON");
    // Reads the record back from the store rather than from memory, which proves that the press
    // saved it.
    EXPECT_TRUE(SaveHelper::Deserialize(*store.GetString("system"))->autoComplete) << "saved";

    panel.OnClickMusic();
    EXPECT_EQ(Db("musicVol"), -80.0f);
    EXPECT_EQ(panel.musicImg->sprite, off);
    EXPECT_EQ(panel.musicImg->color, panel.onOffColors[0]);
    EXPECT_FALSE(SaveHelper::Deserialize(*store.GetString("system"))->musicOn);
    // The second press starts from the state the first one left, so level, sprite and saved flag
    // must all return to on.
    panel.OnClickMusic();
    EXPECT_EQ(Db("musicVol"), 0.0f);
    EXPECT_EQ(panel.musicImg->sprite, on);
    EXPECT_TRUE(SaveHelper::Deserialize(*store.GetString("system"))->musicOn);
}

TEST_F(SettingsRun, AudioManagerSoundSwitchChangesTheLiveRecordOnly) {
    AudioManager& audio = *AudioManager::instance;
    audio.OnClickSound();
    // This switch works on the master level, whereas the panel's switches set musicVol and sfxVol.
    EXPECT_EQ(Db("masterVol"), -80.0f);
    EXPECT_EQ(audio.soundImg->sprite, off);
    EXPECT_FALSE(Record().soundOn);
    EXPECT_TRUE(SaveHelper::Deserialize(*store.GetString("system"))->soundOn) << "that press saves nothing";

    // The sound is named by a pointer to the member, so the caller needs no AudioManager object
    // and can name a field whose source is unset.
    AudioManager::PlaySound(&AudioManager::btnClick);
    AudioManager::PlaySound(&AudioManager::error);  // no source authored: recorded, nothing plays
    const auto& sounds = PresentationRecord::Sounds();
    // Compares just the last two entries, so sounds recorded earlier do not affect the result.
    EXPECT_EQ(std::vector<std::string>(sounds.end() - 2, sounds.end()), (std::vector<std::string>{"btnClick", "error"}));
}
