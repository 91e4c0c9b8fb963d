// Stand-in for the level-select menu until it is built: holds what the cleaning steps read from it,
// the settings panel object and the names of the special levels. Game layer, cleaning; replace with
// MenuManager when it exists.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class MenuStandIn : public engine::Behaviour {
public:
    static MenuStandIn* instance;

    engine::GameObject* settingsGo = nullptr;
    std::vector<std::string> bonusLevelNames;  // by special-level index

    // The special level's name, or "" for an index the catalogue lacks.
    std::string BonusLevelName(int index) const;

    void Awake() override;
    void OnDestroy() override;
};
