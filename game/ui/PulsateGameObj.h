// Makes an object breathe: its uniform scale grows to growthBound and shrinks back to
// shrinkBound at approachSpeed per second, every frame. Game layer.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class PulsateGameObj : public engine::Behaviour {
public:
    float approachSpeed = 0.5f;
    float growthBound = 1.25f;
    float shrinkBound = 1.0f;
    engine::GameObject* gameObj = nullptr;  // authored: the object whose size pulses
    bool grow = false;                      // true while shrinking back from growthBound

    void Update() override;
    float ratio() const { return currentRatio; }

private:
    float currentRatio = 1.0f;
};
