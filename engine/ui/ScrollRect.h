// A scroll view: the finger drags a content rectangle inside a viewport; released, the content
// glides on and slows down (decelerationRate is the share of speed left after one second),
// and content pulled past its edges springs back (Elastic) or stops at them (Clamped).
// Engine ui layer. The content must be a child of the viewport (the ScrollRect's own rectangle
// when viewport is empty); positions and velocity are the content's anchoredPosition units.
// Movement runs in LateUpdate on unscaled time, after the game's Update.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public Behaviour {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;
    glm::vec2 velocity{0.0f};  // content units per second
    UIEvent<glm::vec2> onValueChanged;

    // 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    void StopMovement() { velocity = {0.0f, 0.0f}; }
    bool isDragging() const { return dragging; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View();
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    bool ScreenToViewLocal(glm::vec2 screenPx, glm::vec2& local);
    void SetContentPosition(glm::vec2 position);

    UIRect viewBounds, contentBounds;
    glm::vec2 pointerStartLocal{0.0f};
    glm::vec2 contentStart{0.0f};
    glm::vec2 prevPosition{0.0f};
    bool dragging = false;
};

}  // namespace engine
