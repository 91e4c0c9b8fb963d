// The flower list of a level scene: one entry per catalogue flower, built once on the builder's first
// frame from the record at that moment. Game layer, shop. The step controller also reads the
// catalogue here for the pictures of the flowers it puts on the grave.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/state/Catalogs.h"

class FlowersManager : public engine::Behaviour {
public:
    const FlowersScriptable* flowersScriptable = nullptr;  // the shared catalogue
    engine::Prefab flowerSelectionPrefab;
    engine::Transform* flowerContainer = nullptr;
    engine::GameObject* tutorialGo = nullptr;

    static constexpr double kTutorialSeconds = 2.0;

    // Shows the list's tutorial overlay for two seconds (the step controller asks on player level 4).
    void ShowT();
    // Shows the entries owned now without their price (a flower bought on the choice screen).
    void ShowOwned();

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine ShowTutorial();
    bool built = false;
};
