/*
 * Remembers whether it hid the other panel itself, so one that was already off stays off
 * afterwards.
 */
#include "game/ui/ReplacesPanel.h"

void ReplacesPanel::OnEnable() {
    engine::GameObject* other = replaced.Get();
    hidIt = other && other->activeSelf();
    if (hidIt) other->SetActive(false);
}

void ReplacesPanel::OnDisable() {
    if (engine::GameObject* other = replaced.Get(); other && hidIt) other->SetActive(true);
    hidIt = false;
}
