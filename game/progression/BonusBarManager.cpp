/*
 * Fills the progress bar by halves and offers a special level for a video when it is full.
 * FillBar1 or FillBar2 opens the screen and starts a coroutine that animates the fill and then
 * reveals the way on. From there OnClickClose hands control back to LevelController::Finish, while
 * a granted video updates the save and loads the special level's scene. Both exits share the
 * leaving flag, so whichever is taken first shuts out the other until Open resets it.
 */
#include "game/progression/BonusBarManager.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/core/Time.h"
#include "engine/fx/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"

using namespace engine;

BonusBarManager* BonusBarManager::instance = nullptr;

namespace {

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace

std::string BonusBarManager::FillLabel(float fill) {
    char text[16];
    // Rounds to the nearest percent: 0.074 gives "07%".
    std::snprintf(text, sizeof text, "%02ld%%", std::lround(static_cast<double>(fill) * 100.0));
    return text;
}

int BonusBarManager::SpecialLevelFor(int playerLevel, int count) {
    if (count <= 0) return -1;
    // Two levels share one special level: with count 3, level 2 gives index 0, level 4 gives 1 and
    // level 8 wraps to 0. Level 1 is raised to k = 1, so the index cannot go negative.
    int k = playerLevel / 2;
    if (k < 1) k = 1;
    return (k - 1) % count;
}

int BonusBarManager::SilhouetteIndex(int playerLevel) {
    // Halves rounding up, less one: level 3 gives 1 + 1 - 1 = 1 and level 4 gives 2 + 0 - 1 = 1.
    // Level 0 gives -1, which OnEnable raises to 0.
    return static_cast<int>(static_cast<float>(playerLevel) * 0.5f) + playerLevel % 2 - 1;
}

void BonusBarManager::Awake() { instance = this; }

void BonusBarManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const LevelsScriptable* BonusBarManager::Levels() const {
    return MenuManager::instance ? MenuManager::instance->levelsScriptable : nullptr;
}

void BonusBarManager::OnEnable() {
    Show(bonusScreenGo, false);
    const int level = SaveManager::Instance ? SaveManager::Instance->state.playerLevel : 1;
    // The silhouettes come round again once every pair of levels has had its picture.
    const int s = std::max(SilhouetteIndex(level), 0);
    auto pick = [s](const std::vector<SpritePtr>& list) {
        // An empty list gives no sprite, which also keeps the modulo from dividing by zero.
        return list.empty() ? nullptr : list[static_cast<size_t>(s) % list.size()];
    };
    if (silloutteImgs.size() > 0 && silloutteImgs[0]) silloutteImgs[0]->sprite = pick(blackSprites);
    if (silloutteImgs.size() > 1 && silloutteImgs[1]) silloutteImgs[1]->sprite = pick(greySprites);
}

void BonusBarManager::Open() {
    leaving = false;
    Show(bonusScreenGo, true);
    Show(continueGo, false);
    Show(videoGo, false);
    Show(laterGo, false);
}

void BonusBarManager::FillBar1() {
    Open();
    StartCoroutine(FillBar1Co());
}

void BonusBarManager::FillBar2() {
    const LevelsScriptable* levels = Levels();
    // Counted only when there is a special level to offer, the same condition that shows the video
    // button in FillBar2Co.
    if (levels && !levels->bonusLevels.empty()) AnalyticsEvents::LogRvImpression(kLocation);
    Open();
    StartCoroutine(FillBar2Co());
}

Routine BonusBarManager::FillHalf(float from) {
    float t = 0.0f;
    // Waits before adding time, so the fill moves from the next frame on. The clamp makes it end
    // exactly half a bar further: from 0.5, t = 0.3 shows 75 % and the last step 100 %.
    do {
        co_await NextFrame();
        t += Time::deltaTime();
        const float f = from + 0.5f * std::min(t / static_cast<float>(kFillSeconds), 1.0f);
        if (fillImg) fillImg->SetFillAmount(f);
        if (fillText) fillText->text = FillLabel(f);
    } while (t < static_cast<float>(kFillSeconds));
}

Routine BonusBarManager::FillBar1Co() {
    co_await FillHalf(0.0f);
    Show(continueGo, true);
}

Routine BonusBarManager::FillBar2Co() {
    // With no special level to open there is nothing to take: the later control is the way on.
    const LevelsScriptable* levels = Levels();
    // The video button is there from the start of the fill, while the later control follows some
    // 3.6 seconds on (0.6 + 0.5 + 2.5).
    Show(videoGo, levels && !levels->bonusLevels.empty());
    co_await FillHalf(0.5f);
    if (scaleAnim) scaleAnim->SetTrigger("bonus");
    co_await Wait(0.5);
    AudioManager::PlaySound(&AudioManager::buyItem);
    co_await Wait(2.5);
    Show(laterGo, true);
}

void BonusBarManager::OnClickClose() {
    if (leaving || !showBonusProgress) return;
    leaving = true;
    AudioManager::PlaySound(&AudioManager::btnClick);
    // Must be cleared before Finish is called, because Finish opens the bar again while it is set.
    showBonusProgress = false;
    Show(continueGo, false);
    Show(laterGo, false);
    Show(videoGo, false);
    if (LevelController::instance) LevelController::instance->Finish();
}

void BonusBarManager::OnClickVideo() {
    if (leaving || videoRequest.pending()) return;
    videoRequest.AskOrTest(kLocation, this, [this](bool ok) { OnRewardedAdsResult(ok); });
}

void BonusBarManager::OnRewardedAdsResult(bool isSuccess) {
    if (!isSuccess) {
        RewardedOffer::Refused();
        return;
    }
    const LevelsScriptable* levels = Levels();
    // Checked again because the answer comes after the tap, and the bar may have been closed in
    // between.
    if (leaving || !SaveManager::Instance || !levels) return;
    const int chosen = SpecialLevelFor(SaveManager::Instance->state.playerLevel, static_cast<int>(levels->bonusLevels.size()));
    if (chosen < 0) return;
    leaving = true;
    AudioManager::PlaySound(&AudioManager::buyItem);
    SaveState& s = SaveManager::Instance->state;
    // Only the newest level moves the save on; after a replay of an earlier one the three counters
    // stay.
    if (s.playerLevel == s.levelUnlocked) {
        // The cleaned level counts as passed; the level-end interstitial and advance do not run.
        s.playerLevel += 1;
        s.levelUnlocked += 1;
        s.loadSceneIndex += 1;
    }
    // The choice is stored before the scene loads, as the level's own start reads isBonusLevel
    // from the save.
    s.selectedBonusLev = chosen;
    s.isBonusLevel = true;
    SaveManager::Instance->UpdateState();
    SceneManager::LoadScene(levels->bonusLevels[static_cast<size_t>(chosen)].scene.SceneName());
}
