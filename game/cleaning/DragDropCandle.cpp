/*
 * Lets a candle follow the finger until it is locked in place. Enabling or pressing it records its
 * position and screen depth, dragging moves it at that depth, and release compares the time
 * counted since the press with the tap limit.
 */
#include "game/cleaning/DragDropCandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

void DragDropCandle::OnEnable() {
    DragPlane::Grab(transform(), screenPosition, originalPos);
    // Needs the depth that Grab has just stored in screenPosition.z, so the two calls cannot be
    // swapped.
    DragPlane::Follow(transform(), screenPosition.z, dragArea);
    if (closeGo) closeGo->SetActive(true);
    canMove = true;
}

void DragDropCandle::Update() {
    // Counted up to 5 s only: long enough to tell a tap from a hold.
    if (canMove && duration < 5.0f) duration += Time::deltaTime();
}

void DragDropCandle::OnMouseDown() {
    if (!canMove) return;
    DragPlane::Grab(transform(), screenPosition, originalPos);
    duration = 0.0f;
}

void DragDropCandle::OnMouseDrag() {
    if (canMove) DragPlane::Follow(transform(), screenPosition.z, dragArea);
}

void DragDropCandle::OnMouseUp() {
    if (canMove) DragPlane::Release(closeGo, duration);
}

void DragDropCandle::TurnOffMove() {
    canMove = false;
    DragPlane::Lock(this, closeGo);
}
