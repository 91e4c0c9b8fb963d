/*
 * Draws the level-select menu from the save state and sends the player to the scene that state
 * names. OnEnable hides the menu, then opens it if the player comes from the quiz or has nothing
 * left to play; Start then runs ResumeCo, which loads the saved level if another scene is active.
 * ShowMenu rebuilds the buttons' index, kind and look each time it runs, so a change in the state
 * becomes visible by calling it again. The menu and the level's play objects swap places: ShowMenu
 * and CloseMenu switch one on and the other off.
 */
#include "game/progression/MenuManager.h"
#include <algorithm>
#include <string>
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/LevelSelectBtnPrefab.h"
#include "game/shop/SnapScroll.h"
#include "game/services/AnalyticsEvents.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/SettingManager.h"

using namespace engine;

MenuManager* MenuManager::instance = nullptr;

namespace {

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace

// levelUnlocked is the number, counted from one, of the next level to clean. With 10 normal levels
// a value of 10 means the last one is still open, and 11 that it is done. An empty catalogue gives
// false, as otherwise 1 > 0 would count as finished.
bool MenuManager::EveryGraveCleaned(const SaveState& state, const LevelsScriptable& levels) {
    return !levels.normalLevels.empty() && state.levelUnlocked > static_cast<int>(levels.normalLevels.size());
}

// Replaying a cleaned grave sets loadSceneIndex back inside the catalogue, so with 10 levels an
// index of 4 is not resting even when levelUnlocked is 11; an index of 10 is.
bool MenuManager::Resting(const SaveState& state, const LevelsScriptable& levels) {
    return EveryGraveCleaned(state, levels) && !state.isBonusLevel &&
           state.loadSceneIndex >= static_cast<int>(levels.normalLevels.size());
}

void MenuManager::Awake() { instance = this; }

void MenuManager::OnDestroy() {
    // Only the registered menu clears the pointer, so one destroyed late does not wipe out a
    // successor that has already registered in Awake.
    if (instance == this) instance = nullptr;
}

void MenuManager::OnEnable() {
    cleaned = false;
    Show(menuGo, false);
    Show(controllerGo, true);
    Show(settingsGo, false);
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    if (save->state.fromQuiz) {
        ShowMenu();
        // The flag works once: it is cleared after the menu opens, or each later enable would open
        // the menu again.
        save->state.fromQuiz = false;
        save->UpdateState();
    } else if (levelsScriptable && Resting(save->state, *levelsScriptable)) {
        ShowMenu();
    }
}

void MenuManager::Start() { StartCoroutine(ResumeCo()); }

Routine MenuManager::ResumeCo() {
    co_await NextFrame();
    const SaveManager* save = SaveManager::Instance;
    // A resting record stops here because its index lies past the list and would be reported below
    // as an error.
    if (!save || !levelsScriptable || Resting(save->state, *levelsScriptable)) co_return;
    const SaveState& s = save->state;
    const std::vector<LevelData>& list = s.isBonusLevel ? levelsScriptable->bonusLevels : levelsScriptable->normalLevels;
    const int index = s.isBonusLevel ? s.selectedBonusLev : s.loadSceneIndex;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Debug::LogError("MenuManager: the record's level " + std::to_string(index) + " is not in the level catalogue");
        co_return;
    }
    const std::string& scene = list[static_cast<size_t>(index)].scene.SceneName();
    // The name test ends the chain: a menu in the loaded scene runs this coroutine too, finds its
    // own scene active and loads nothing more.
    if (SceneManager::GetActiveScene().name != scene) SceneManager::LoadScene(scene);
}

void MenuManager::ShowMenu() {
    AudioManager::PlaySound(&AudioManager::btnClick);
    Show(menuGo, true);
    Show(controllerGo, false);
    const SaveManager* save = SaveManager::Instance;
    if (!save || !levelsScriptable) return;
    const SaveState& s = save->state;
    const LevelsScriptable& levels = *levelsScriptable;

    const int count = static_cast<int>(normalLevelBtns.size());
    for (int i = 0; i < count; ++i) {
        LevelSelectBtnPrefab* b = normalLevelBtns[static_cast<size_t>(i)];
        if (!b) continue;
        b->levIndex = i;
        b->isSp = false;
        if (b->cleanedImg && i < static_cast<int>(levels.normalLevels.size()))
            b->cleanedImg->sprite = levels.normalLevels[static_cast<size_t>(i)].unlockedSprite.sprite;
        // Each normal button starts out locked, and the steps below overwrite the look of those
        // the player has reached, so this pass has to come first.
        b->Locked();
    }
    const int u = s.levelUnlocked;
    // With levelUnlocked at 3, buttons 0 and 1 become cleaned, button 2 unlocked and the rest stay
    // locked. The min keeps the loop inside the button list when levelUnlocked has run past it.
    for (int i = 0; i < std::min(u - 1, count); ++i)
        if (normalLevelBtns[static_cast<size_t>(i)]) normalLevelBtns[static_cast<size_t>(i)]->Cleaned();
    if (u >= 1 && u <= count && normalLevelBtns[static_cast<size_t>(u - 1)]) normalLevelBtns[static_cast<size_t>(u - 1)]->Unlocked();
    // A quarter per level matches four buttons to a page: levelUnlocked 6 gives 5 * 0.25 = 1.25,
    // cut to page 1.
    StartCoroutine(SnaptoPageCo(static_cast<int>(static_cast<float>(u - 1) * 0.25f)));

    bool offered = false;
    for (int i = 0; i < static_cast<int>(spLevelBtns.size()); ++i) {
        LevelSelectBtnPrefab* b = spLevelBtns[static_cast<size_t>(i)];
        if (!b) continue;
        b->levIndex = i;
        b->isSp = true;
        const size_t at = static_cast<size_t>(i);
        const int watched = at < s.bonusAdCount.size() ? s.bonusAdCount[at] : 0;
        if (at < s.bonusLevUnlocked.size() && s.bonusLevUnlocked[at]) {
            if (b->spCleanedImg && at < levels.bonusLevels.size()) b->spCleanedImg->sprite = levels.bonusLevels[at].unlockedSprite.sprite;
            b->SpCleaned();
        } else if (static_cast<float>(u) * 0.5f >= static_cast<float>(i) + 1.5f) {
            // The condition amounts to levelUnlocked >= 2 * i + 3, so special level 0 can be
            // opened from 3 and special level 1 from 5. From then on one video is enough.
            b->maxAdCount = 1;
            if (b->videoCountText) b->videoCountText->text = std::to_string(std::clamp(watched, 0, 1)) + "/ 1";
            b->SpBtn();
            // The impression is logged once for each ShowMenu, however many special levels are on
            // offer.
            if (!offered) AnalyticsEvents::LogRvImpression(kLocation);
            offered = true;
        } else {
            b->maxAdCount = 2;
            if (b->videoCountText) b->videoCountText->text = std::to_string(std::clamp(watched, 0, 2)) + "/ 2";
            b->SpLocked();
        }
    }
    Show(allCleanedGo, EveryGraveCleaned(s, levels));
    // Closing goes back to the level underneath only while it is still to be played.
    Show(backBtnGo, !cleaned && !Resting(s, levels));
}

Routine MenuManager::SnaptoPageCo(int pg) {
    page = pg;
    co_await NextFrame();
    if (snapScroll) snapScroll->LerpToPage(pg);
}

void MenuManager::CloseMenu() {
    AudioManager::PlaySound(&AudioManager::btnClick);
    Show(menuGo, false);
    // The level's play objects come back with the level, or the player would face an empty scene.
    Show(controllerGo, true);
}

void MenuManager::OnClickSettings() {
    AudioManager::PlaySound(&AudioManager::btnClick);
    if (settingsGo) settingsGo->SetActive(!settingsGo->activeSelf());
    if (SettingManager::instance) SettingManager::instance->CheckSettings();
}
