// Swings the colour of the text label on its own object between two colours for as long as the
// object is active, each change taking transitionTime seconds of game time. Game layer.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class ColorPulse : public engine::Behaviour {
public:
    std::vector<glm::vec4> colors;  // authored: entries 0 and 1 are the two colours
    float transitionTime = 1.0f;

    void OnEnable() override;

private:
    // The change from colors[from] to colors[to], then back, and so on while the object is active.
    engine::Routine ColorChangeCo(int from, int to);

    engine::Text* text = nullptr;
    float timer = 0.0f;
};
