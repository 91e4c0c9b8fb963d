// A particle effect on an object: emits short-lived sprites from its position at a rate and in
// bursts, moves them with their speed and gravity, fades them out, and draws them as flat,
// camera-facing quads through the effects layer. Engine fx layer. Simulated in Update on scaled
// time, in world space. Its random spread comes from its own generator (seeded per system), so
// effects never change the game's random draws.
//   Play    starts emitting (again, when emission had ended); a running emission goes on
//   Stop    stops emitting; live particles play out (Clear removes them)
//   isPlaying  from Play until it is stopped, or until a finished emission's last particle died
//   isEmitting from Play until Stop or the end of a non-looping duration
#pragma once
#include <random>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;

class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time = 0.0f;  // seconds into the duration
        int count = 10;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float startSize = 0.2f;  // world units
    float endSizeFactor = 1.0f;  // size at the end of a life, as a share of its start size
    glm::vec4 startColor{1.0f};
    bool fadeOut = true;  // alpha falls to 0 over a life
    float gravityModifier = 0.0f;  // times 9.81 world units per second squared, downwards
    float emissionRate = 10.0f;    // particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 500;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // in the object's space
    float spreadAngle = 25.0f;               // degrees around direction
    float startRadius = 0.0f;                // emission from a sphere of this radius
    SpritePtr sprite;                        // plain squares without one

    void Play();
    void Stop();
    void Clear() { live.clear(); }
    // Emits count particles now, whether playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& particles() const { return live; }

    // Advances the effect by dt seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);
    // Appends the live particles seen by camera, farther first.
    void Draw(DrawList& out, const Camera& camera) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnAttach() override;

private:
    void EmitOne();
    std::mt19937 generator;
    std::vector<Particle> live;
    double elapsed = 0.0;   // double: a second of 1/60-s steps must add up to a second
    double emitDebt = 0.0;  // fraction of a particle owed by the rate
    size_t nextBurst = 0;
    bool playing = false;
    bool emitting = false;
};

}  // namespace engine
