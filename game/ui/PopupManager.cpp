/*
 * Shows the authored panel for a fixed time and hides it again through one coroutine, whose handle
 * is kept so that a repeated request can replace it.
 */
#include "game/ui/PopupManager.h"
#include "engine/app/Log.h"
#include "engine/ui/Text.h"
#include "game/ui/PresentationRecord.h"

PopupManager* PopupManager::instance = nullptr;

void PopupManager::Awake() { instance = this; }

void PopupManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PopupManager::OnEnable() {
    if (adsPopup) adsPopup->SetActive(false);
}

void PopupManager::OnDisable() {
    StopAllCoroutines();
    // The routines are stopped, so the handle is emptied too and the next request does not try to
    // stop an old one.
    adsPopupCo = {};
}

void PopupManager::ShowAdsPopup() {
    if (!adsPopup) {
        engine::Debug::LogError("PopupManager:: adsPopup must be set in the scene; the no-video popup is not shown");
        return;
    }
    // The record names the popup by the wording the player reads, as for message popups.
    const auto* label = adsPopup->GetComponentInChildren<engine::Text>(true);
    // A panel without a label, or with an empty one, is recorded as "adsPopup".
    PresentationRecord::AddPopup(label && !label->text.empty() ? label->text : "adsPopup");
    if (adsPopupCo) StopCoroutine(adsPopupCo);
    adsPopupCo = StartCoroutine(ShowAdsPopupCo());
}

engine::Routine PopupManager::ShowAdsPopupCo() {
    adsPopup->SetActive(true);
    co_await engine::Wait(kShowSeconds);
    adsPopup->SetActive(false);
}
