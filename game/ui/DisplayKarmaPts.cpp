/*
 * Writes the karma of the live record into the label as text; the number stays as written until
 * UpdateKarmaPts runs again.
 */
#include "game/ui/DisplayKarmaPts.h"
#include <string>
#include "game/state/SaveManager.h"

DisplayKarmaPts* DisplayKarmaPts::instance = nullptr;

void DisplayKarmaPts::Awake() { instance = this; }

void DisplayKarmaPts::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DisplayKarmaPts::OnEnable() { UpdateKarmaPts(); }

void DisplayKarmaPts::UpdateKarmaPts() {
    if (!karmaPtsText || !SaveManager::Instance) return;
    karmaPtsText->text = std::to_string(SaveManager::Instance->state.karmaPts);
}
