// The first scene's hand-over: on its first frame it loads the scene of build index 1, whose
// level-select menu then moves on to the player's saved level. Game layer.
#pragma once
#include "engine/core/Behaviour.h"

class LoadBaseScene : public engine::Behaviour {
public:
    void Start() override;
};
