// How a decoration follows the finger: where it sits on screen when the finger goes down, and the
// world point under the finger at that depth with the decoration's own z kept, so it slides in a
// plane facing the player. Game layer, cleaning; shared by the drag behaviours. The area keeps a
// dragged decoration on the grave's front, so it can never be pulled off screen and lost.
#pragma once
#include <glm/glm.hpp>

namespace engine {
class Component;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

// World x-y bounds of the grave's front, where decorations may stand. The default holds anything.
struct DragArea {
    glm::vec2 min{-1.0e6f};
    glm::vec2 max{1.0e6f};
};

struct DragPlane {
    // The world point seen from the main camera (x, y in rendering pixels, z the depth); the point
    // itself when the scene has no camera.
    static glm::vec3 ScreenPointOf(const glm::vec3& world);
    // The point under the finger at depth screenDepth, with x and y kept inside area and z = ownZ.
    static glm::vec3 UnderFinger(float screenDepth, float ownZ, const DragArea& area);
    // Moves the decoration there; lower decorations draw over higher ones, as seen from the front.
    static void Follow(engine::Transform* decoration, float screenDepth, const DragArea& area);
    static void SortByHeight(engine::SpriteRenderer* sprite, float worldY);

    // The finger went down on a decoration: where it is, in the world and on screen.
    static void Grab(engine::Transform* decoration, glm::vec3& screenPosition, glm::vec3& originalPos);
    // The finger let go after heldSeconds: a tap shows the close button, a drag hides it.
    static void Release(engine::GameObject* closeGo, float heldSeconds);
    // Fixed in place: no more finger events, no close button.
    static void Lock(engine::Component* decoration, engine::GameObject* closeGo);

    // A press shorter than this is a tap.
    static constexpr float kTapSeconds = 0.1f;
};
