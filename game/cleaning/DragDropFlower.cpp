/*
 * Lets a flower follow the finger until TurnOffMove fixes it. A press stores the position and
 * screen depth and restarts the clock; dragging uses that depth, and release uses the clock to
 * tell a tap from a drag.
 */
#include "game/cleaning/DragDropFlower.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

using namespace engine;

void DragDropFlower::OnEnable() {
    originalPos = transform()->position();
    screenPosition = DragPlane::ScreenPointOf(originalPos);
    DragPlane::Follow(transform(), screenPosition.z, dragArea);
    if (closeGo) closeGo->SetActive(true);
    canMove = true;
}

void DragDropFlower::Update() {
    // Counted up to 5 s only: long enough to tell a tap from a hold.
    if (canMove && duration < 5.0f) duration += Time::deltaTime();
}

void DragDropFlower::OnMouseDown() {
    if (!canMove) return;
    originalPos = transform()->position();
    screenPosition = DragPlane::ScreenPointOf(originalPos);
    duration = 0.0f;
}

void DragDropFlower::OnMouseDrag() {
    if (canMove) DragPlane::Follow(transform(), screenPosition.z, dragArea);
}

void DragDropFlower::OnMouseUp() {
    if (!canMove) return;
    // A press of 0.05 s is under the 0.1 s limit and shows the button; 0.3 s hides it.
    if (closeGo) closeGo->SetActive(duration < kTapSeconds);
}

void DragDropFlower::TurnOffMove() {
    canMove = false;
    // Stops the finger events at their source; canMove alone already makes the handlers ignore
    // them.
    if (auto* collider = GetComponent<Collider>()) collider->enabled = false;
    if (closeGo) closeGo->SetActive(false);
}
