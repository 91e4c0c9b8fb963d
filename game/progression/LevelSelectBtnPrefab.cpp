/*
 * Turns one menu button into six possible looks and turns a press into a scene load or a video
 * request. The look object that is active doubles as the button's state: MenuManager::ShowMenu
 * fills in the level index, kind and video count needed and chooses the look, and OnClickLevel
 * reads it back, so the menu has to be shown before a press. A level is opened by first writing
 * the choice into the save state and then loading its scene from the catalogue.
 */
#include "game/progression/LevelSelectBtnPrefab.h"
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/progression/MenuManager.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"

using namespace engine;

namespace {

bool Shown(const GameObject* go) { return go && go->activeSelf(); }

const LevelsScriptable* Levels() {
    return MenuManager::instance ? MenuManager::instance->levelsScriptable : nullptr;
}

// The range test comes before the cast, because an index of -1 turned into size_t would be a huge
// number and read far outside the list. An index that is refused is logged and no scene is loaded.
void LoadLevel(const std::vector<LevelData>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Debug::LogError("LevelSelectBtnPrefab: level " + std::to_string(index) + " is not in the level catalogue");
        return;
    }
    SceneManager::LoadScene(list[static_cast<size_t>(index)].scene.SceneName());
}

}  // namespace

// Each look is compared with the one asked for, so at most one stays active and passing null would
// hide them all.
void LevelSelectBtnPrefab::ShowOnly(GameObject* shown) {
    for (GameObject* go : {spGo, spCleanedGo, spLockedGo, cleanedGo, lockedGo, unlockedGo})
        if (go) go->SetActive(go == shown);
    // The video count belongs to a special level still to be opened; a cleaned one shows its mark only.
    if (videoCountText) videoCountText->gameObject()->SetActive(shown && (shown == spGo || shown == spLockedGo));
}

void LevelSelectBtnPrefab::Locked() { ShowOnly(lockedGo); }
void LevelSelectBtnPrefab::Unlocked() { ShowOnly(unlockedGo); }
void LevelSelectBtnPrefab::Cleaned() { ShowOnly(cleanedGo); }
void LevelSelectBtnPrefab::SpLocked() { ShowOnly(spLockedGo); }
void LevelSelectBtnPrefab::SpBtn() { ShowOnly(spGo); }
void LevelSelectBtnPrefab::SpCleaned() { ShowOnly(spCleanedGo); }

void LevelSelectBtnPrefab::OnClickLevel() {
    SaveManager* save = SaveManager::Instance;
    const LevelsScriptable* levels = Levels();
    if (!save || !levels) return;
    if (Shown(cleanedGo) || Shown(spCleanedGo)) {
        // Once every grave is cared for, a cleaned grave can be cared for again: the way on.
        if (!MenuManager::EveryGraveCleaned(save->state, *levels)) return;
        AudioManager::PlaySound(&AudioManager::btnClick);
        if (isSp) OpenSpecialLevel();
        else PlayNormalLevel();
        return;
    }
    if (isSp) {
        if (!Shown(spGo)) return;
        if (levIndex < 0 || levIndex >= static_cast<int>(save->state.bonusAdCount.size())) return;
        // A special level that already has its videos opens at once. With maxAdCount 1 and one
        // video on record, 1 >= 1 holds and no further video is asked for.
        if (save->state.bonusAdCount[static_cast<size_t>(levIndex)] >= maxAdCount) {
            OpenSpecialLevel();
            return;
        }
        videoRequest.AskOrTest(kLocation, this, [this](bool ok) { OnRewardedAdsResult(ok); });
        return;
    }
    if (Shown(lockedGo)) {
        AudioManager::PlaySound(&AudioManager::error);
        return;
    }
    AudioManager::PlaySound(&AudioManager::btnClick);
    PlayNormalLevel();
}

void LevelSelectBtnPrefab::PlayNormalLevel() {
    SaveManager* save = SaveManager::Instance;
    // playerLevel counts from one and loadSceneIndex from zero, so the third button, levIndex 2,
    // stores 3 and 2. The state is written before the load because MenuManager::ResumeCo in the
    // new scene goes by these fields and would move the player to whichever level they name.
    save->state.playerLevel = levIndex + 1;
    save->state.loadSceneIndex = levIndex;
    save->state.isBonusLevel = false;
    save->UpdateState();
    if (const LevelsScriptable* levels = Levels()) LoadLevel(levels->normalLevels, levIndex);
}

void LevelSelectBtnPrefab::OpenSpecialLevel() {
    SaveManager* save = SaveManager::Instance;
    save->state.isBonusLevel = true;
    save->state.selectedBonusLev = levIndex;
    save->UpdateState();
    if (const LevelsScriptable* levels = Levels()) LoadLevel(levels->bonusLevels, levIndex);
}

void LevelSelectBtnPrefab::OnRewardedAdsResult(bool isSuccess) {
    if (!isSuccess) {
        RewardedOffer::Refused();
        return;
    }
    SaveManager* save = SaveManager::Instance;
    // The answer arrives some time after the press, so the save manager and the index are tested
    // again here before the count is touched.
    if (!save || levIndex < 0 || levIndex >= static_cast<int>(save->state.bonusAdCount.size())) return;
    AudioManager::PlaySound(&AudioManager::buyItem);
    int& count = save->state.bonusAdCount[static_cast<size_t>(levIndex)];
    count += 1;
    const bool open = count >= maxAdCount;
    save->UpdateState();
    if (!open) {
        // Reached while more videos are needed, for example at count 1 of 2; the menu is built
        // again so that its text shows the new count.
        if (MenuManager::instance) MenuManager::instance->ShowMenu();
        return;
    }
    OpenSpecialLevel();
}
