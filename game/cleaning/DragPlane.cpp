/*
 * Shared geometry for dragging: a press stores the screen depth, and each move turns finger plus
 * depth back into a world point, limits it to the area and redoes the draw order. It holds no
 * state; the callers keep the depth and the press time.
 */
#include "game/cleaning/DragPlane.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

glm::vec3 DragPlane::ScreenPointOf(const glm::vec3& world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

glm::vec3 DragPlane::UnderFinger(float screenDepth, float ownZ, const DragArea& area) {
    Camera* cam = Camera::main();
    const glm::vec2 finger = Input::mousePosition();
    glm::vec3 p = cam ? cam->ScreenToWorldPoint({finger.x, finger.y, screenDepth}) : glm::vec3(finger, ownZ);
    // The area must have min no greater than max on both axes, or std::clamp is undefined.
    p.x = std::clamp(p.x, area.min.x, area.max.x);
    p.y = std::clamp(p.y, area.min.y, area.max.y);
    p.z = ownZ;
    return p;
}

void DragPlane::Follow(Transform* decoration, float screenDepth, const DragArea& area) {
    if (!decoration) return;
    const glm::vec3 p = UnderFinger(screenDepth, decoration->position().z, area);
    decoration->SetPosition(p);
    SortByHeight(decoration->gameObject()->GetComponent<SpriteRenderer>(), p.y);
}

void DragPlane::SortByHeight(SpriteRenderer* sprite, float worldY) {
    if (!sprite) return;
    // Centimetre steps below a base of 500: a flower at the foot of the stone covers one above it.
    sprite->sortingOrder = 500 - static_cast<int>(std::lround(std::clamp(worldY, -4.0f, 4.0f) * 100.0f));
}

// Expects a non-null decoration, unlike Follow.
void DragPlane::Grab(Transform* decoration, glm::vec3& screenPosition, glm::vec3& originalPos) {
    originalPos = decoration->position();
    screenPosition = ScreenPointOf(originalPos);
}

void DragPlane::Release(GameObject* closeGo, float heldSeconds) {
    if (closeGo) closeGo->SetActive(heldSeconds < kTapSeconds);
}

void DragPlane::Lock(Component* decoration, GameObject* closeGo) {
    if (auto* collider = decoration->GetComponent<Collider>()) collider->enabled = false;
    if (closeGo) closeGo->SetActive(false);
}
