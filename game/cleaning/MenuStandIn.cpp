/*
 * Holds menu data behind a shared instance; names are looked up with a bounds check, so a bad
 * index is harmless.
 */
#include "game/cleaning/MenuStandIn.h"

MenuStandIn* MenuStandIn::instance = nullptr;

std::string MenuStandIn::BonusLevelName(int index) const {
    if (index < 0 || index >= static_cast<int>(bonusLevelNames.size())) return "";
    return bonusLevelNames[static_cast<size_t>(index)];
}

void MenuStandIn::Awake() { instance = this; }

void MenuStandIn::OnDestroy() {
    if (instance == this) instance = nullptr;
}
