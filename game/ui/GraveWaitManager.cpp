/*
 * Shows a waiting panel while a scene load is held, switching its message when that load cannot
 * come, and lets the player give up and return to the menu.
 */
#include "game/ui/GraveWaitManager.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/MenuManager.h"
#include "game/ui/AudioManager.h"

GraveWaitManager* GraveWaitManager::instance = nullptr;

void GraveWaitManager::Awake() { instance = this; }

void GraveWaitManager::OnDestroy() {
    // A newer holder that has already registered itself stays registered.
    if (instance == this) instance = nullptr;
}

void GraveWaitManager::OnEnable() {
    if (waitGo) waitGo->SetActive(false);
}

void GraveWaitManager::Update() {
    if (!waitGo || !bringingGo || !offlineGo) return;
    const bool waiting = !engine::SceneManager::HeldLoad().empty();
    const bool cannotCome = waiting && engine::SceneManager::HeldLoadCannotCome();
    if (waitGo->activeSelf() != waiting) waitGo->SetActive(waiting);
    if (offlineGo->activeSelf() != cannotCome) offlineGo->SetActive(cannotCome);
    // With no load held cannotCome is false, so bringingGo rests on and offlineGo off.
    if (bringingGo->activeSelf() == cannotCome) bringingGo->SetActive(!cannotCome);
}

void GraveWaitManager::OnClickMenu() {
    // Were the load still held, Update would turn waitGo back on.
    engine::SceneManager::CancelHeldLoad();
    if (waitGo) waitGo->SetActive(false);
    if (MenuManager::instance) {
        MenuManager::instance->ShowMenu();  // with the button's click
        return;
    }
    AudioManager::PlaySound(&AudioManager::btnClick);
    engine::SceneManager::LoadScene(1);
}
