// A short pulse of a bar element with its sound: up to 1.2 times its size in a quarter second
// and back in another. Game layer, progression; nothing of the game starts it but the bar's
// authored animation or controls.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

class BarScale : public engine::Behaviour {
public:
    engine::Image* img = nullptr;
    engine::AudioSource* scaleSound = nullptr;

    void Scale();

private:
    engine::Routine ScaleCo();
};
