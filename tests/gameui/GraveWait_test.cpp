// The screen of a level that waits for its grave, as the browser's page holds a load back: the
// scene being left dimmed under the waiting line, the message and the way back to the menu for a
// grave that cannot come, and the level opening once its grave is here. The headless game plays
// the page's part through the scene gate.
#include "app/Script.h"
#include "engine/ui/Text.h"
#include "game/progression/MenuManager.h"
#include "game/ui/GraveWaitManager.h"
#include "tests/progression/FlowRun.h"

namespace {

struct GraveWait : FlowRun {
    bool here = false;        // the held scene's grave has arrived
    bool cannotCome = false;  // and, while it has not, it cannot be fetched

    // The game on `record`, its next level's grave (`held`) not on the phone yet.
    void StartHolding(const std::string& record, const std::string& held) {
        Start(record);
        game->engine.scenes.readyToLoad = [this, held](const std::string& name) { return name != held || here; };
        game->engine.scenes.cannotLoad = [this](const std::string&) { return cannotCome; };
    }
    std::string Play(const std::string& source) {
        std::string error;
        std::optional<app::Script> script = app::ParseScript(source, "wait.txt", error);
        if (!script) return error;
        return game->RunScript(*script);
    }
    // What the screen shows: "" (nothing), "waiting" or "offline".
    static std::string Shown() {
        GraveWaitManager* wait = GraveWaitManager::instance;
        if (!wait || !wait->waitGo->activeInHierarchy()) return "";
        EXPECT_NE(wait->bringingGo->activeSelf(), wait->offlineGo->activeSelf()) << "one of the line and the message";
        return wait->offlineGo->activeSelf() ? "offline" : "waiting";
    }
};

TEST_F(GraveWait, AWaitingLevelSaysSoOpensWhenItsGraveArrivesAndOffersTheMenuWhenItCannotCome) {
    StartHolding("playerLevel=2 levelUnlocked=2 loadSceneIndex=1", "Level03");
    ASSERT_EQ(Scene(), "Level02");
    // Level 2 is done: the record names level 3, as the finish screen leaves it.
    Record().playerLevel = Record().levelUnlocked = 3;
    Record().loadSceneIndex = 2;
    EXPECT_EQ(Shown(), "");
    const auto* wait = GraveWaitManager::instance;
    ASSERT_TRUE(wait) << "the level scene has its waiting screen";
    EXPECT_EQ(wait->bringingGo->GetComponent<engine::Text>()->text, "Bringing the next grave…");
    EXPECT_EQ(wait->offlineGo->GetComponentInChildren<engine::Text>(true)->text, "This grave needs the internet once");

    // On its way: the scene stays, dimmed, and its buttons take no finger.
    engine::SceneManager::LoadScene("Level03");
    Frames(3);
    EXPECT_EQ(Scene(), "Level02");
    EXPECT_EQ(Shown(), "waiting");
    EXPECT_EQ(engine::SceneManager::HeldLoad(), "Level03");
    int clicks = Count(List("sounds"), "btnClick");
    EXPECT_EQ(Play("tap settingsBtn\nframes 2\n"), "");
    EXPECT_EQ(Count(List("sounds"), "btnClick"), clicks);
    EXPECT_FALSE(Active("SettingManager/settingsGo")) << "the gear under the dim layer took the tap";

    // It cannot come: the message, the menu button, and the level never opens by itself.
    cannotCome = true;
    Frames(2);
    EXPECT_EQ(Shown(), "offline");
    Seconds(3);
    EXPECT_EQ(Scene(), "Level02");
    EXPECT_EQ(Shown(), "offline");

    // Back to the menu: the load is given up, even when the grave arrives afterwards.
    clicks = Count(List("sounds"), "btnClick");
    EXPECT_EQ(Play("wait 0.4\ntap menuBtnGo\nframes 2\n"), "");
    EXPECT_EQ(Count(List("sounds"), "btnClick"), clicks + 1) << "the menu button clicks as the game's buttons do";
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(engine::SceneManager::HeldLoad(), "");
    ASSERT_TRUE(MenuManager::instance);
    EXPECT_TRUE(MenuManager::instance->menuGo->activeSelf());
    here = true;
    Frames(3);
    EXPECT_EQ(Scene(), "Level02");

    // Asked again, with the network back, it waits and opens once its grave is here.
    here = false;
    cannotCome = false;
    engine::SceneManager::LoadScene("Level03");
    Frames(2);
    EXPECT_EQ(Shown(), "waiting");
    here = true;
    Frames(3);
    EXPECT_EQ(Scene(), "Level03");
    Frames(3);
    EXPECT_EQ(Scene(), "Level03") << "and stays";
    EXPECT_EQ(Shown(), "");
}

// The quiz has no menu of its own: the way back goes by the first level's scene, whose menu then
// offers the levels that are here.
TEST_F(GraveWait, FromTheQuizTheWayBackIsTheFirstLevelsMenu) {
    StartHolding("playerLevel=4 levelUnlocked=4 loadSceneIndex=3 fromQuiz=true", "Level04");
    cannotCome = true;
    engine::SceneManager::LoadScene("Quiz");
    Frames(3);
    ASSERT_EQ(Scene(), "Quiz");
    engine::SceneManager::LoadScene("Level04");
    Frames(2);
    EXPECT_EQ(Shown(), "offline");
    EXPECT_EQ(Play("wait 0.4\ntap menuBtnGo\nframes 3\n"), "");
    EXPECT_EQ(Scene(), "Level01");
    Frames(3);
    EXPECT_EQ(engine::SceneManager::HeldLoad(), "Level04") << "the first level's scene resumes the record's level";
    EXPECT_EQ(Shown(), "offline");
    EXPECT_EQ(Play("wait 0.4\ntap menuBtnGo\nframes 2\n"), "");
    EXPECT_EQ(Scene(), "Level01");
    EXPECT_TRUE(MenuManager::instance && MenuManager::instance->menuGo->activeSelf());
}

}  // namespace
