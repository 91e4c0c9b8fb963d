/*
 * Scrolls a content rectangle by changing its anchoredPosition: by the finger, by leftover speed
 * and by a spring at the edges. UpdateBounds measures view and content in the viewport's space,
 * CalculateOffset turns those bounds into the correction a move needs, and SetContentPosition
 * applies the result and notifies. The bounds describe the content's current place, so they must
 * be fresh before CalculateOffset is asked. During a drag LateUpdate only tracks the speed; after
 * release it spends it.
 */
#include "engine/ui/ScrollRect.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Turns a pull past the edge into a shorter one that approaches viewSize without reaching it: in a
// 1000-wide view a pull of 100 shows as about 52, one of 1000 as about 355.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the smoothing every game engine offers).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        speed = dt > 0.0f ? (result - target) / dt : 0.0f;
    }
    return result;
}

Canvas* RootCanvasOf(const GameObject* go) {
    Canvas* root = nullptr;
    for (Transform* t = go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}
}  // namespace

RectTransform* ScrollRect::View() { return viewport ? viewport : gameObject()->GetComponent<RectTransform>(); }

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    if (!view || !content) return;
    viewBounds = view->rect();
    // The content's corners in the viewport's space.
    glm::mat3 toView = glm::inverse(view->canvasMatrix()) * content->canvasMatrix();
    UIRect r = content->rect();
    // Two opposite corners are enough only while the content is not turned against the viewport;
    // the min and max below cover a mirrored one.
    glm::vec2 a = ui2d::Apply(toView, r.min()), b = ui2d::Apply(toView, r.max());
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    glm::vec2 size = hi - lo;
    // Content smaller than the view behaves as if it filled the view around its pivot.
    for (int i = 0; i < 2; ++i) {
        // A 400-high content with pivot 1 in a 1000-high view gets all 600 missing units below it,
        // and so rests at the top.
        float diff = viewBounds.size()[i] - size[i];
        if (diff > 0.0f) {
            lo[i] -= diff * content->pivot[i];
            hi[i] += diff * (1.0f - content->pivot[i]);
        }
    }
    contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The correction that puts the content back on its edge after a move by delta: a left edge landing
// 40 inside the view gives -40. UpdateBounds has widened small content to the view, so one
// correction per axis is enough.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 lo = contentBounds.min(), hi = contentBounds.max();
    const glm::vec2 vlo = viewBounds.min(), vhi = viewBounds.max();
    if (horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > vlo.x) offset.x = vlo.x - lo.x;
        else if (hi.x < vhi.x) offset.x = vhi.x - hi.x;
    }
    if (vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < vhi.y) offset.y = vhi.y - hi.y;
        else if (lo.y > vlo.y) offset.y = vlo.y - lo.y;
    }
    return offset;
}

bool ScrollRect::ScreenToViewLocal(glm::vec2 screenPx, glm::vec2& local) {
    RectTransform* view = View();
    Canvas* canvas = RootCanvasOf(gameObject());
    if (!view || !canvas) return false;
    local = ui2d::Apply(glm::inverse(view->canvasMatrix()), canvas->ScreenToCanvas(screenPx));
    return true;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    if (!content) return;
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    // Only a real change notifies. A handler that moves the content enters here again, which ends
    // only once the position stops changing.
    if (position != content->anchoredPosition) {
        content->anchoredPosition = position;
        UpdateBounds();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    UpdateBounds();
    // From where the finger went down, so the content stays under it across the drag threshold.
    if (!ScreenToViewLocal(e.pressPosition, pointerStartLocal)) return;
    // OnDrag measures from this start each time instead of adding steps, so the shortened pull
    // past an edge does not accumulate.
    contentStart = content->anchoredPosition;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging || !content) return;
    glm::vec2 local;
    if (!ScreenToViewLocal(e.position, local)) return;
    UpdateBounds();
    glm::vec2 position = contentStart + (local - pointerStartLocal);
    glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    // First onto the edge, then partly out again: pulled 100 too far right in a 1000-wide view,
    // offset.x is -100 and RubberDelta gives back about 52. Clamped content stays on the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the finger less and less.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {0.0f, 0.0f};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Engine::Current().time.unscaledDeltaTime;
    UpdateBounds();
    glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (!dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[axis] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135 a speed of
                // 1000 is about 367 after half a second and 135 after one.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            glm::vec2 clampOffset = CalculateOffset(position - content->anchoredPosition);
            position += clampOffset;
            for (int axis = 0; axis < 2; ++axis)
                if (clampOffset[axis] != 0.0f) velocity[axis] = 0.0f;
        }
        SetContentPosition(position);
    }
    if (dragging && inertia && dt > 0.0f) {
        glm::vec2 newVelocity = (content->anchoredPosition - prevPosition) / dt;
        // At 60 frames a second a new frame weighs one sixth, so a single jerk counts little and a
        // finger held still before release lets the speed die away.
        velocity = glm::mix(velocity, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Kept on frames without a drag too, or the first dragging frame would measure its speed from
    // a stale place.
    prevPosition = content->anchoredPosition;
}

glm::vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    glm::vec2 result{0.0f};
    for (int i = 0; i < 2; ++i) {
        // Content 1500 wide in a 1000-wide view has 500 of room, so 125 scrolled off the left
        // reads 0.25. Without room the branch below avoids dividing by zero.
        float room = contentBounds.size()[i] - viewBounds.size()[i];
        if (room <= 0.0f) {
            result[i] = viewBounds.min()[i] > contentBounds.min()[i] ? 1.0f : 0.0f;
            continue;
        }
        result[i] = (viewBounds.min()[i] - contentBounds.min()[i]) / room;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    if (!content) return;
    UpdateBounds();
    glm::vec2 position = content->anchoredPosition;
    for (int i = 0; i < 2; ++i) {
        float room = contentBounds.size()[i] - viewBounds.size()[i];
        // value is not limited to 0..1: beyond it the content starts past its edge, and LateUpdate
        // brings it back unless movement is Unrestricted. Leftover velocity is kept too, so call
        // StopMovement to hold the new place.
        float wantedMin = viewBounds.min()[i] - value[i] * room;
        position[i] += wantedMin - contentBounds.min()[i];
    }
    SetContentPosition(position);
}

}  // namespace engine
