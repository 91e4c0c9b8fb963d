// A perspective camera: turns world points into rendering pixels and screen points into rays.
// Engine render layer. Axes follow Transform (+x right, +y up, +z forward); screen points are in
// pixels of the current rendering resolution, origin top-left, y down; a screen point's z is the
// depth along the camera's forward axis.
// Screens of any shape ("expand"): fieldOfView is the vertical angle of a screen as wide as
// baseAspect or wider, which shows more at the sides; a narrower (taller) screen keeps the width
// that baseAspect shows and sees more above and below. So whatever a 9:16 frame holds stays
// whole, at the same size across the screen's width on a tall phone.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees, on a screen of baseAspect or wider
    float baseAspect = 9.0f / 16.0f;  // width over height of the frame kept whole; 0: none
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first active, enabled camera tagged "MainCamera", else the first active, enabled camera.
    static Camera* main();

    // The ray from the near plane through a screen point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screenPx) const;
    // x, y in rendering pixels; z the depth along forward (negative: behind the camera).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point at depth z (along forward) under screen point x, y.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPxAndDepth) const;

    // World to camera space (camera space: +x right, +y up, +z forward; no scale).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    // Camera space to clip space, left-handed, depth 0..1 between near and far, w = depth.
    glm::mat4 projectionMatrix() const;
    // Width over height of the rendering resolution.
    float aspect() const;
    // The tangent of half the vertical angle the screen really shows (fieldOfView widened on a
    // screen narrower than baseAspect).
    float tanHalfVerticalFov() const;
    glm::vec2 pixelSize() const;

protected:
    void OnAttach() override;
};

}  // namespace engine
