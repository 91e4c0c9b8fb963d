/*
 * Registers cameras, picks the main one and converts between world space and rendering pixels. The
 * projection matrix and both point conversions take their angle from tanHalfVerticalFov and their
 * shape from the current rendering size, so they agree with one another. These conversions keep no
 * results: a call reads the transform and screen state afresh, so a move or resize shows in the
 * next one.
 */
#include "engine/render/Camera.h"
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::OnAttach() {
    RenderSystem::Get().Register(std::static_pointer_cast<Camera>(SharedFromThis()));
}

Camera* Camera::main() {
    Camera* firstActive = nullptr;
    for (Camera* c : RenderSystem::Get().Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!firstActive) firstActive = c;
    }
    return firstActive;
}

glm::vec2 Camera::pixelSize() const {
    const ScreenState& s = Engine::Current().screen;
    return {static_cast<float>(s.renderWidth), static_cast<float>(s.renderHeight)};
}

float Camera::aspect() const {
    glm::vec2 size = pixelSize();
    return size.x / size.y;
}

float Camera::tanHalfVerticalFov() const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float a = aspect();
    // The widening keeps the horizontal extent fixed: at 1080x2400 the aspect is 0.45, so with a
    // baseAspect of 0.5625 the tangent grows by 1.25, and 60 degrees becomes about 71.6.
    if (baseAspect > 0.0f && a > 0.0f && a < baseAspect) tanHalf *= baseAspect / a;
    return tanHalf;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    return glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The inverse of a rotation and translation, without a general matrix inverse.
    glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t->rotation()));
    return inverseRotation * glm::translate(glm::mat4(1.0f), -t->position());
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_ZO(2.0f * std::atan(tanHalfVerticalFov()), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 v = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    glm::vec2 size = pixelSize();
    float tanHalf = tanHalfVerticalFov();
    // A point exactly in the camera's plane has no screen position; keep the numbers finite.
    float depth = std::abs(v.z) < 1e-6f ? 1e-6f : v.z;
    float ndcX = v.x / (depth * tanHalf * aspect());
    float ndcY = v.y / (depth * tanHalf);
    // z is the unclamped depth, so its sign still tells front from behind; behind the camera x and
    // y come out mirrored through the centre, so check z before using them.
    return {(ndcX + 1.0f) * 0.5f * size.x, (1.0f - ndcY) * 0.5f * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 p) const {
    glm::vec2 size = pixelSize();
    float tanHalf = tanHalfVerticalFov();
    float ndcX = p.x / size.x * 2.0f - 1.0f;
    float ndcY = 1.0f - p.y / size.y * 2.0f;
    glm::vec3 v{ndcX * tanHalf * aspect() * p.z, ndcY * tanHalf * p.z, p.z};
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(v, 1.0f));
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPx) const {
    glm::vec3 onNear = ScreenToWorldPoint({screenPx.x, screenPx.y, nearClipPlane});
    glm::vec3 eye = transform()->position();
    // Needs nearClipPlane above 0: at 0 the near point is the eye itself and no direction is left
    // to normalize.
    return {onNear, glm::normalize(onNear - eye)};
}

}  // namespace engine
