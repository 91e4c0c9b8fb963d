// The drag hint of one chosen level: shown when its object becomes active on that player level,
// hidden on every other. Game layer, cleaning.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class DragTutorial : public engine::Behaviour {
public:
    int level = 0;
    engine::GameObject* tutorial = nullptr;

    void OnEnable() override;
};
