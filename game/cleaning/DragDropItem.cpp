/*
 * Slides an object under the finger at the screen depth stored on the press, keeping its own z;
 * the default DragArea hardly limits it.
 */
#include "game/cleaning/DragDropItem.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "game/cleaning/DragPlane.h"

using namespace engine;

void DragDropItem::OnMouseDown() {
    Debug::Log("DOWN ITEM");
    DragPlane::Grab(transform(), screenPosition, originalPos);
}

void DragDropItem::OnMouseDrag() {
    Debug::Log("DRAG ITEM");
    const glm::vec3 p = DragPlane::UnderFinger(screenPosition.z, transform()->position().z, DragArea{});
    transform()->SetPosition(p);
}
