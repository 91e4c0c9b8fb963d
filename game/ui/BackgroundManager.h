// Picks one of the authored background pairs at random each time its screen becomes active.
// Game layer. Entry i of bgSps and of bg2Sps form one pair.
#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class BackgroundManager : public engine::Behaviour {
public:
    engine::Image* bg = nullptr;   // authored
    engine::Image* bg2 = nullptr;  // authored
    std::vector<engine::SpritePtr> bgSps;
    std::vector<engine::SpritePtr> bg2Sps;

    void OnEnable() override;
};
