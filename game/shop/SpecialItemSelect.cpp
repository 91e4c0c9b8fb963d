/*
 * Sells two items on one screen, one for karma and one for a rewarded video, and ends the step
 * once both are placed. Each purchase path hides its own button object, and that object's active
 * state doubles as the mark that the offer is still open. Both paths then start the OnPlaceItem
 * routine, which counts placements in itemsPlaced and lets only the second go on to end the step.
 * OnEnable must run first: it resets the count and records the controller's step, which is
 * compared with the current one before the step is advanced.
 */
#include "game/shop/SpecialItemSelect.h"
#include <string>
#include "engine/app/Log.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/app/Random.h"
#include "game/cleaning/SimController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/shop/ShopRules.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"

using namespace engine;

namespace {

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

void PlayParticles() {
    if (SimController::instance && SimController::instance->stepCompleteParticles)
        SimController::instance->stepCompleteParticles->Play();
}

}  // namespace

// The result points into the catalogue's own vector, so use it at once rather than keep it; it is
// null without a catalogue or when spIndex lies outside it.
const SpItemData* SpecialItemSelect::Item() const {
    if (!specialItemScriptable || spIndex < 0 || spIndex >= static_cast<int>(specialItemScriptable->SpItemData.size()))
        return nullptr;
    return &specialItemScriptable->SpItemData[static_cast<size_t>(spIndex)];
}

bool SpecialItemSelect::OnItsStep() const {
    return SimController::instance && SimController::instance->currentStep == step;
}

void SpecialItemSelect::OnEnable() {
    itemsPlaced = 0;
    // Without a controller the step is -1, which matches no step numbered 0 or higher.
    step = SimController::instance ? SimController::instance->currentStep : -1;
    const SpItemData* item = Item();
    if (!item) Debug::LogError("SpecialItemSelect: the special item catalogue has no entry " + std::to_string(spIndex));
    if (itemImgs.size() > 0 && itemImgs[0]) itemImgs[0]->sprite = item ? item->iconNormal.sprite : nullptr;
    if (itemImgs.size() > 1 && itemImgs[1]) itemImgs[1]->sprite = item ? item->iconVip.sprite : nullptr;
    if (costText) costText->text = std::to_string(buycost);
    if (taskImg) {
        // The task picture is optional in the catalogue, so an item without one hides the image
        // instead of leaving an earlier sprite in it.
        const bool hasTask = item && item->taskSprite;
        if (hasTask) taskImg->sprite = item->taskSprite.sprite;
        taskImg->gameObject()->SetActive(hasTask);
    }
    // Undoes the hiding that OnPlaceItem did after the second item when the screen was last used.
    for (GameObject* go : objsToDisable) Show(go, true);
    if (spUIGo && spUIGo->activeInHierarchy()) AnalyticsEvents::LogRvImpression(kLocation);
}

void SpecialItemSelect::OnClickNormal() {
    if (!coinsGo || !coinsGo->activeInHierarchy()) return;
    // Payment comes before any effect, so a refusal leaves the item hidden and the button open for
    // another try.
    if (!ShopRules::Pay(buycost)) return ShopRules::Refuse("Not Enough Karma");
    AudioManager::PlaySound(&AudioManager::stepComplete);
    PlayParticles();
    if (!specialItems.empty()) Show(specialItems[0], true);
    StartCoroutine(OnPlaceItem());
    Show(coinsGo, false);
}

void SpecialItemSelect::OnClickVideo() {
    if (!videoGo || !videoGo->activeInHierarchy()) return;
    if (RewardedOffer::Testing()) {
        // OnRewardedAdsResult expects the watch to be logged already, so this path, which shows no
        // video, logs it itself.
        AnalyticsEvents::LogRvWatched(kLocation);
        return OnRewardedAdsResult(true);
    }
    // One request at a time: a second press would pay twice.
    videoOffer.Ask(kLocation, this, [this](bool isSuccess) { OnRewardedAdsResult(isSuccess); });
}

void SpecialItemSelect::OnRewardedAdsResult(bool isSuccess) {
    if (!isSuccess) return ShopRules::Refuse("No Ads");
    // The premium item is given once: a late second answer finds the offer already taken.
    if (!videoGo || !videoGo->activeSelf()) return;
    if (specialItems.size() > 1) Show(specialItems[1], true);
    Show(videoGo, false);
    AudioManager::PlaySound(&AudioManager::stepComplete);
    PlayParticles();
    // A screen closed while the video played has no routine to run; the step already moved on.
    if (isActiveAndEnabled()) StartCoroutine(OnPlaceItem());
}

Routine SpecialItemSelect::OnPlaceItem() {
    // Copied because OnEnable overwrites step if the screen opens again during the wait. Opened at
    // step 3 and skipped to 4 meanwhile, the routine compares 4 with 3 and leaves the controller
    // alone.
    const int startedFor = step;
    if (SimController* sim = SimController::instance) {
        if (!sim->progressTextStrings.empty() && sim->progressText)
            sim->progressText->text = sim->progressTextStrings[static_cast<size_t>(
                Random::Range(0, static_cast<int>(sim->progressTextStrings.size())))];
        if (sim->progressTextAnim) sim->progressTextAnim->SetTrigger("show");
    }
    PlayParticles();
    itemsPlaced += 1;
    // The first placement (count 1) stops here; the second (count 2) goes on to close the step.
    if (itemsPlaced != 2) co_return;
    if (taskImg) taskImg->gameObject()->SetActive(false);
    for (GameObject* go : objsToDisable) Show(go, false);
    co_await Wait(kEndDelaySeconds);
    // Only the step this screen opened for may end here (a skip in the meantime already ended it).
    if (SimController::instance && SimController::instance->currentStep == startedFor) SimController::instance->NextStep();
}

void SpecialItemSelect::OnClickSkip() {
    // Also guarantees that the controller exists, which the unguarded call below relies on.
    if (!OnItsStep()) return;
    PlayParticles();
    SimController::instance->NextStep();
}
