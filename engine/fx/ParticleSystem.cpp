/*
 * Simulates particles in world space and draws them as camera-facing quads. Play starts a cycle,
 * and Simulate then moves and retires the live particles before it emits new ones from bursts and
 * a steady rate, looping or ending at the duration. Draw projects whatever is alive. Emitting and
 * playing are separate states: an effect that runs out stops emitting first and counts as playing
 * until its last particle dies.
 */
#include "engine/fx/ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleLayer.h"
#include "engine/render/Camera.h"

namespace engine {

void ParticleSystem::OnAttach() {
    auto& layer = ParticleLayer::Get();
    layer.Register(std::static_pointer_cast<ParticleSystem>(SharedFromThis()));
    // Each effect gets its own repeatable random sequence, which depends on the order of
    // attachment.
    generator.seed(layer.NextSeed());
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Stop leaves live particles to finish, so Clear is needed to keep them from reappearing when
    // the effect is enabled again.
    Stop();
    Clear();
    playing = false;
}

void ParticleSystem::Play() {
    // A call during emission does not restart the cycle.
    if (emitting) return;
    playing = emitting = true;
    elapsed = 0.0;
    emitDebt = 0.0;
    nextBurst = 0;
    // Simulate walks the bursts with one forward index, so they must be in time order.
    std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
    emitting = false;
    playing = false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(live.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform* t = transform();
    // A zero direction cannot be normalised, so it falls back to straight up.
    glm::vec3 axis = glm::length(direction) > 0.0f ? glm::normalize(t->TransformDirection(direction)) : glm::vec3(0, 1, 0);
    // A direction inside the cone around axis.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    float tilt = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)) * unit(generator);
    float turn = 6.28318530718f * unit(generator);
    glm::vec3 dir = axis * std::cos(tilt) + (u * std::cos(turn) + v * std::sin(turn)) * std::sin(tilt);
    glm::vec3 origin = t->position();
    if (startRadius > 0.0f) origin += dir * startRadius * unit(generator);
    // The minimum lifetime keeps the age / lifetime division in Draw away from zero.
    live.push_back({origin, dir * startSpeed, 0.0f, std::max(0.01f, startLifetime), startSize});
}

void ParticleSystem::Update() { Simulate(Engine::Current().time.deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    const glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    for (Particle& p : live) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission, which frees room under the limit.
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting) {
        double end = elapsed + dt;
        const double length = duration;
        // Bursts whose time falls in this step; a looping effect wraps into the next cycle.
        while (true) {
            // Handles one cycle per pass. With a looping duration of 1, elapsed 0.9 and a step of
            // 0.2, the first pass covers 0.9 to 1.0 and the second 0 to 0.1.
            double cycleEnd = std::min(end, length);
            while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleEnd) Emit(bursts[nextBurst++].count);
            emitDebt += emissionRate * (cycleEnd - elapsed);
            // The fraction is carried over: at 10 per second and steps of 0.016 s the debt grows
            // by 0.16, so the first particle appears on the seventh step.
            int whole = static_cast<int>(emitDebt);
            if (whole > 0) {
                Emit(whole);
                emitDebt -= whole;
            }
            if (end < length) {
                elapsed = end;
                break;
            }
            // A zero duration must end here even when looping, since subtracting it would never
            // bring end down.
            if (!loop || duration <= 0.0f) {
                emitting = false;
                elapsed = length;
                break;
            }
            end -= length;
            elapsed = 0.0;
            nextBurst = 0;
        }
    }
    if (!emitting && playing && live.empty()) playing = false;
}

void ParticleSystem::Draw(DrawList& out, const Camera& camera) const {
    const float halfHeight = camera.pixelSize().y * 0.5f;
    const float tanHalfFov = camera.tanHalfVerticalFov();
    struct Seen {
        glm::vec3 screen;
        float halfPx;
        float alpha;
    };
    std::vector<Seen> seen;
    seen.reserve(live.size());
    for (const Particle& p : live) {
        glm::vec3 s = camera.WorldToScreenPoint(p.position);
        // Points at or before the near plane are skipped, which also avoids dividing by a depth of
        // zero or less.
        if (s.z <= camera.nearClipPlane) continue;
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.size * (1.0f + (endSizeFactor - 1.0f) * life);
        // Perspective size in pixels: size 1 at depth 10, with a half height of 960 and a tangent
        // of 0.5, gives 0.5 * 960 / 5 = 96.
        seen.push_back({s, 0.5f * size * halfHeight / (s.z * tanHalfFov), fadeOut ? 1.0f - life : 1.0f});
    }
    // Farthest first, so that nearer particles blend over those behind them.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.screen.z > b.screen.z; });
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0.0f), uv1 = sprite ? sprite->uvMax() : glm::vec2(1.0f);
    for (const Seen& s : seen) {
        glm::vec4 c = startColor;
        c.a *= s.alpha;
        glm::vec2 centre(s.screen);
        out.AddQuad(tex, centre - glm::vec2(s.halfPx), centre + glm::vec2(s.halfPx), c, uv0, uv1);
    }
}

}  // namespace engine
