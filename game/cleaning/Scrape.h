// The cleaning tool under the finger (scraper, brush or hose): follows the finger over the grave,
// leans towards the touched surface, paints the dirt away along the finger's way through its step's
// screen painter (every point the platform gave, though a flick presses, moves and lifts within
// one frame), and answers with particles and vibration. Game layer, cleaning. One sits on each
// tool; it is live while its step's objects are active. Screen points are rendering pixels, origin top-left.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class ScreenPainter;
}  // namespace engine
class SimController;

class Scrape : public engine::Behaviour {
public:
    // The live tool of the current step; empty while no tool is shown (a hidden or destroyed
    // tool is never moved), so callers check it first.
    static Scrape* instance;

    engine::ScreenPainter* screenPainter = nullptr;
    SimController* controller = nullptr;
    engine::GameObject* obj = nullptr;
    int layerMask = ~0;
    engine::GameObject* particleGo = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::AudioSource* audioSound = nullptr;
    engine::AudioSource* audioEnd = nullptr;
    bool vibrationOn = false;
    bool particleOn = false;
    bool particlesOnTouch = false;
    glm::vec2 scraperOffset{0.0f};  // fractions of the screen width and height (y grows downwards)
    glm::vec2 paintOffset{0.0f};
    engine::Transform* marker = nullptr;

private:
    float _camDist = 0.0f;
    glm::vec3 _originalForward{0.0f, 0.0f, 1.0f};
    engine::ParticleSystem* _ps = nullptr;
    std::vector<glm::vec2> way;  // this frame's finger points, kept to spare an allocation a frame
    glm::vec2 lastPoint{-1.0f};  // the finger's last point on its way
    bool _pressOnControl = false;  // the finger went down on a button: it moves no tool until lifted

public:
    // Every tool rests here when it is shown: beside the stone's right shoulder, in the middle band
    // of the screen that no panel, plate or button covers on any shape, as a tool laid by the grave
    // ready for the hand.
    static constexpr glm::vec3 kRestPosition{0.45f, 2.45f, 2.0f};
    static constexpr float kRestSeconds = 0.2f;

    void SetPos();
    engine::Routine Init();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Move(const std::vector<glm::vec2>& way);
    void EndStroke();
    void Feedback();
    void SetForward(glm::vec3 direction);
};
