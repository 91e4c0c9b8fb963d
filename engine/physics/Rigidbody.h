// A rigid body reduced to what the game needs: gravity that can be switched on, a velocity, and
// a kinematic switch. Engine physics layer. It integrates in Update with the frame's scaled time
// (gravity 9.81 m/s^2 down the world y axis); there are no contacts, so a falling object falls
// until something turns it off or destroys it.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"

namespace engine {

class Rigidbody : public Behaviour {
public:
    static constexpr float kGravity = -9.81f;

    bool useGravity = true;
    bool isKinematic = false;  // moved only by code; gravity and velocity do nothing
    glm::vec3 velocity{0.0f};
    float drag = 0.0f;         // velocity lost per second, as a fraction

    void Update() override;
};

}  // namespace engine
