// Reports that the special item offer was seen: an impression of the "specialItemSelect" video
// each time its object becomes active. Game layer, cleaning.
#pragma once
#include "engine/core/Behaviour.h"

class SpecialItemUI : public engine::Behaviour {
public:
    void OnEnable() override;
};
