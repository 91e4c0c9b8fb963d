// Gives the quiz scene, which has no level-select menu, the level catalogue it needs to load
// the next level. Game layer. `levelsScriptable` is set when the scene is assembled.
#pragma once
#include "engine/core/Behaviour.h"

class LevelsScriptable;

class LoadSceneLevel : public engine::Behaviour {
public:
    static LoadSceneLevel* instance;
    const LevelsScriptable* levelsScriptable = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
