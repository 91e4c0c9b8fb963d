// The level-select menu: the button states and pages for where the player stands, what each tap
// does, the special levels' videos, the resume at scene start, and the all-cleaned menu.
#include <set>
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/LevelSelectBtnPrefab.h"
#include "game/progression/MenuManager.h"
#include "game/progression/MiniGame.h"
#include "game/progression/NewItemUnlocked.h"
#include "game/shop/SnapScroll.h"
#include "tests/progression/FlowRun.h"

namespace {

// One letter per button: normal L locked, U unlocked, C cleaned; special l locked, v video, c cleaned.
std::string States(const std::vector<LevelSelectBtnPrefab*>& buttons) {
    // Reads the first active face in a fixed order and writes '?' when none is active, so a button
    // that shows nothing fails the comparison instead of dropping out of the string.
    std::string out;
    for (const LevelSelectBtnPrefab* b : buttons) {
        if (b->isSp) out += b->spLockedGo->activeSelf() ? 'l' : b->spGo->activeSelf() ? 'v' : b->spCleanedGo->activeSelf() ? 'c' : '?';
        else out += b->lockedGo->activeSelf() ? 'L' : b->unlockedGo->activeSelf() ? 'U' : b->cleanedGo->activeSelf() ? 'C' : '?';
    }
    return out;
}

// The video counts as the player sees them: "-" where the button shows none.
std::vector<std::string> Counts(const std::vector<LevelSelectBtnPrefab*>& buttons) {
    std::vector<std::string> out;
    // Asks for activeInHierarchy and not activeSelf: the text's own object can be active under a
    // hidden parent, and the player then sees no count.
    for (const LevelSelectBtnPrefab* b : buttons)
        out.push_back(b->videoCountText->gameObject()->activeInHierarchy() ? b->videoCountText->text : "-");
    return out;
}

}  // namespace

using Menu = FlowRun;

TEST_F(Menu, ButtonStatesCountsAndPageFollowTheRecord) {
    // The special letters fit (levelUnlocked - 1) / 2 opened levels: 5 gives two, 7 gives three.
    // Saved video counts are held between zero and the number needed, so 3 and 5 both show as 1/ 1
    // and -1 as 0/ 1. With no special level open, as at level 1, no impression is logged.
    struct Case {
        const char* record;
        const char* normal;
        const char* special;
        std::vector<std::string> counts;
        int page;
        int impressions;
        bool allCleaned;
    } cases[] = {
        {"playerLevel=1 levelUnlocked=1", "ULLLLLLL", "lll", {"0/ 2", "0/ 2", "0/ 2"}, 0, 0, false},
        {"playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "CCCCULLL", "vvl", {"0/ 1", "0/ 1", "0/ 2"}, 1, 1, false},
        {"playerLevel=7 levelUnlocked=7 loadSceneIndex=6 bonusLevUnlocked=1,0,0 bonusAdCount=0,3,2",
         "CCCCCCUL", "cvv", {"-", "1/ 1", "1/ 1"}, 1, 1, false},
        // The last grave unlocked but not yet cleaned: not all cleaned yet.
        {"playerLevel=8 levelUnlocked=8 loadSceneIndex=7", "CCCCCCCU", "vvv", {"0/ 1", "0/ 1", "0/ 1"}, 1, 1, false},
        // Resting past the last level, the menu opened once already when the scene started.
        {"playerLevel=9 levelUnlocked=9 loadSceneIndex=8 bonusAdCount=5,0,-1", "CCCCCCCC", "vvv", {"1/ 1", "0/ 1", "0/ 1"}, 1, 2,
         true},
    };
    for (const Case& c : cases) {
        Start(c.record);
        MenuManager* menu = MenuManager::instance;
        menu->ShowMenu();
        // Gives the pager time to come to rest before its current page is read.
        Frames(40);
        EXPECT_EQ(States(menu->normalLevelBtns), c.normal) << c.record;
        EXPECT_EQ(States(menu->spLevelBtns), c.special) << c.record;
        EXPECT_EQ(Counts(menu->spLevelBtns), c.counts) << c.record;
        EXPECT_EQ(menu->snapScroll->_currentPage, c.page) << c.record;
        EXPECT_EQ(Count(Events("levelSelectScreen"), "rvImpression"), c.impressions) << c.record;
        EXPECT_FALSE(menu->controllerGo->activeSelf()) << c.record;
        EXPECT_EQ(menu->allCleanedGo->activeSelf(), c.allCleaned) << c.record;
        // The back button goes with having a level to return to, so it is hidden exactly when the
        // all-cleaned sign is up.
        EXPECT_EQ(menu->backBtnGo->activeSelf(), !c.allCleaned) << c.record;
    }
    // Uses the last case's game, the one at level 9: page 2 is asked for, while the table expects
    // the pager to stand on page 1.
    EXPECT_EQ(MenuManager::instance->targetPage(), 2) << "past the last level the page asked for is clamped by the pager";
}

// Each normal level's button shows that level's own grave, cleaned or next; the special levels
// keep their own look.
TEST_F(Menu, EachNormalButtonShowsItsOwnGrave) {
    // Headless makes the game read its pictures. The plain mode is meant for flow tests without
    // them, and this test compares sprites.
    Start("playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "none", app::GameApp::Display::Headless);
    MenuManager* menu = MenuManager::instance;
    menu->ShowMenu();
    Frames(2);
    const std::vector<LevelData>& levels = menu->levelsScriptable->normalLevels;
    // Holds sprite addresses, so two buttons count as alike when they share one sprite object.
    // insert reports false in its second member for an address already present, which is how a
    // repeated grave is caught.
    std::set<const engine::Sprite*> shown;
    for (size_t i = 0; i < 5; ++i) {
        const LevelSelectBtnPrefab* b = menu->normalLevelBtns[i];
        // With levelUnlocked at 5, the buttons at index 0 to 3 are cleaned and index 4 is the next
        // level, so the picture is taken from the face that is showing.
        const engine::Image* face = i < 4 ? b->cleanedImg : b->unlockedImg;
        ASSERT_TRUE(levels[i].unlockedSprite.sprite) << "level " << i + 1;
        EXPECT_EQ(face->sprite, levels[i].unlockedSprite.sprite) << "level " << i + 1;
        EXPECT_TRUE(shown.insert(face->sprite.get()).second) << "level " << i + 1 << " shows another level's grave";
    }
    const std::vector<LevelData>& special = menu->levelsScriptable->bonusLevels;
    // The special levels share one picture, and it must not be among the graves' pictures gathered
    // above.
    for (const LevelData& level : special) {
        EXPECT_EQ(level.unlockedSprite.sprite, special[0].unlockedSprite.sprite);
        EXPECT_FALSE(shown.count(level.unlockedSprite.sprite.get()));
    }
}

TEST_F(Menu, NormalButtonsStartOnlyTheNextLevel) {
    Start("playerLevel=5 levelUnlocked=5 loadSceneIndex=4 isBonusLevel=false");
    MenuManager* menu = MenuManager::instance;
    menu->ShowMenu();
    // While a next level remains, a cleaned button refuses just as a locked one does. Replaying a
    // cleaned grave is possible once the whole season is done, as the all-cleaned test shows.
    menu->normalLevelBtns[0]->OnClickLevel();  // cleaned
    menu->normalLevelBtns[5]->OnClickLevel();  // locked
    Frames(1);
    EXPECT_EQ(Scene(), "Level05");
    EXPECT_EQ(List("sounds").back(), "error");
    Record().playerLevel = 2;  // whatever the record said before, the tap starts level 5
    menu->normalLevelBtns[4]->OnClickLevel();
    Frames(2);
    EXPECT_EQ(Scene(), "Level05");
    EXPECT_EQ(game->engine.scenes.loadedHistory.back(), "Level05");
    // The level comes from the button, index 4 plus one, and overwrites the 2 put into the record
    // above.
    EXPECT_EQ(Record().playerLevel, 5);
    EXPECT_EQ(Record().loadSceneIndex, 4);
    EXPECT_FALSE(Record().isBonusLevel);
}

TEST_F(Menu, SpecialButtonsOpenByVideoOrAtOnceWhenWatched) {
    struct Case {
        const char* name;
        const char* record;
        const char* ads;
        bool testing;
        int button;
        const char* scene;
        std::vector<std::string> events;  // at levelSelectScreen
        int bonusAdCount;
    } cases[] = {
        {"locked: nothing", "playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "ready", false, 2, "Level05", {"rvImpression"}, 0},
        {"a video opens it", "playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "ready", false, 1, "Special02",
         {"rvImpression", "rvClicked", "rvWatched"}, 1},
        {"watched before", "playerLevel=5 levelUnlocked=5 loadSceneIndex=4 bonusAdCount=0,1", "none", false, 1, "Special02",
         {"rvImpression"}, 1},
        // Without a video nothing is pending: each press is a try of its own.
        {"no video", "playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "none", false, 0, "Level05",
         {"rvImpression", "rvClicked", "rvClicked"}, 0},
        // A video that does not play to its end is not watched.
        {"the video fails", "playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "fail", false, 0, "Level05",
         {"rvImpression", "rvClicked", "rvClicked"}, 0},
        {"testing switch", "playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "none", true, 0, "Special01", {"rvImpression"}, 1},
    };
    for (const Case& c : cases) {
        Start(c.record, c.ads);
        // Set after Start, because the save manager belongs to the game just started, and written
        // in both directions so that a case does not depend on the one before.
        SaveManager::Instance->testing = c.testing;
        MenuManager::instance->ShowMenu();
        // What the double tap does depends on the ads. While a video is pending the second tap is
        // swallowed and one rvClicked is logged; when none is ready, or it fails, both taps count.
        MenuManager::instance->spLevelBtns[static_cast<size_t>(c.button)]->OnClickLevel();
        MenuManager::instance->spLevelBtns[static_cast<size_t>(c.button)]->OnClickLevel();  // a double tap
        Seconds(5.5);
        EXPECT_EQ(Scene(), c.scene) << c.name;
        EXPECT_EQ(Events("levelSelectScreen"), c.events) << c.name;
        // The count goes up when a video is watched and also under the testing switch. A level
        // opened on an earlier count stays at 1.
        EXPECT_EQ(Record().bonusAdCount[static_cast<size_t>(c.button)], c.bonusAdCount) << c.name;
        // rfind with position 0 is a prefix test: "Special02" counts as opened, "Level05" does
        // not.
        const bool opened = std::string(c.scene).rfind("Special", 0) == 0;
        EXPECT_EQ(Record().isBonusLevel, opened) << c.name;
        if (opened) {
            EXPECT_EQ(Record().selectedBonusLev, c.button) << c.name;
        }
    }
    // The report belongs to the last game started, so this speaks for the testing switch: it opens
    // the level without a popup.
    EXPECT_EQ(List("popups").size(), 0u);
}

TEST_F(Menu, SceneStartResumesTheSavedLevel) {
    Start("playerLevel=4 levelUnlocked=4 loadSceneIndex=3");
    EXPECT_EQ(Scene(), "Level04");
    EXPECT_FALSE(MenuManager::instance->menuGo->activeSelf());
    EXPECT_TRUE(MenuManager::instance->controllerGo->activeSelf());
    Start("playerLevel=5 levelUnlocked=5 loadSceneIndex=4 isBonusLevel=true selectedBonusLev=1");
    EXPECT_EQ(Scene(), "Special02");
    Frames(10);
    // Start-up passes through Level01 and goes on from there to the saved scene. The resume must
    // then see that it has arrived; otherwise it would load the scene again and the history would
    // grow.
    EXPECT_EQ(game->engine.scenes.loadedHistory, (std::vector<std::string>{"Boot", "Level01", "Special02"}))
        << "in the saved level's scene nothing more loads";
}

// After the quiz the next level's scene opens with the menu, which can be closed to play.
TEST_F(Menu, QuizHandOverOpensTheMenuAndClosingItGivesTheLevelBack) {
    Start("playerLevel=4 levelUnlocked=4 loadSceneIndex=3");
    engine::SceneManager::LoadScene("Quiz");
    Frames(2);
    engine::GameObject::Find("MiniGame")->GetComponent<MiniGame>()->Finish();
    // No frame has run since Finish, so the flag was stored within that call. The next scene
    // relies on it to know that it should open the menu.
    EXPECT_TRUE(Record().fromQuiz) << "stored before the interstitial";
    Frames(3);
    EXPECT_EQ(Scene(), "Level04");
    MenuManager* menu = MenuManager::instance;
    EXPECT_TRUE(menu->menuGo->activeSelf());
    // The flag is used up by opening the menu; left set, it would open the menu again at a later
    // scene start.
    EXPECT_FALSE(Record().fromQuiz);
    EXPECT_TRUE(menu->backBtnGo->activeSelf());
    menu->CloseMenu();
    EXPECT_FALSE(menu->menuGo->activeSelf());
    EXPECT_TRUE(menu->controllerGo->activeSelf()) << "the level's play objects come back";
}

// Every grave cleaned: the player rests in the menu (also after a restart), the special levels
// stay playable, and a cleaned grave can be cared for again.
TEST_F(Menu, AllCleanedMenuAlwaysLeavesAWayOn) {
    Start("playerLevel=9 levelUnlocked=9 loadSceneIndex=8 bonusLevUnlocked=1,1,1");
    MenuManager* menu = MenuManager::instance;
    // Index 8 lies past the eight levels, 0 to 7, so there is no saved scene to resume, and the
    // menu rests over Level01.
    EXPECT_EQ(Scene(), "Level01");
    EXPECT_TRUE(menu->menuGo->activeSelf());
    EXPECT_TRUE(menu->allCleanedGo->activeSelf());
    EXPECT_FALSE(menu->backBtnGo->activeSelf()) << "nothing to go back to";
    EXPECT_EQ(States(menu->normalLevelBtns) + States(menu->spLevelBtns), "CCCCCCCCccc");
    EXPECT_EQ(Counts(menu->spLevelBtns), (std::vector<std::string>{"-", "-", "-"})) << "a cleaned special level shows no count";
    // The same wait is used below, where the event has to appear, so a count of zero here is not
    // just a matter of looking too soon.
    Seconds(1.5);
    EXPECT_EQ(Count(Events(), "MissionStarted 9"), 0) << "resting after the last grave is no mission";
    menu->normalLevelBtns[2]->OnClickLevel();
    Frames(3);
    Seconds(1.5);
    EXPECT_EQ(Count(Events(), "MissionStarted 3"), 1) << "a grave cared for again is";
    EXPECT_EQ(Scene(), "Level03");
    EXPECT_EQ(Record().playerLevel, 3);
    EXPECT_FALSE(MenuManager::instance->menuGo->activeSelf()) << "the replayed grave is played";
    FinishLevel();
    // Presses on as a player would, at most ten times, until the menu opens. The bar gets its four
    // seconds so that its later control is there, the unlock panel is continued, and otherwise the
    // finish screen is.
    for (int i = 0; i < 10 && !MenuManager::instance->menuGo->activeSelf(); ++i) {
        if (auto* bar = BonusBarManager::instance; bar && bar->bonusScreenGo->activeSelf()) {
            Seconds(4);
            bar->OnClickClose();
        } else if (auto* unlock = NewItemUnlocked::instance; unlock->UnlockGo->activeSelf()) {
            unlock->OnClickContinue();
        } else {
            LevelController::instance->Finish();
        }
        // Lets the press take effect before the loop looks again at which panel is open.
        Frames(2);
    }
    EXPECT_EQ(Scene(), "Level03") << "no quiz and no level after a replay";
    EXPECT_TRUE(MenuManager::instance->allCleanedGo->activeSelf());
    // Replaying level 3 must not pull progress back: 9 stays unlocked, and the scene index is
    // again the one past the last level.
    EXPECT_EQ(Record().levelUnlocked, 9);
    EXPECT_EQ(Record().loadSceneIndex, 8) << "a restart rests in the menu again";
}
