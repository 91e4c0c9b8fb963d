/*
 * Turns queued raw pointer and key events into one frame's input state, which the static Input
 * functions then read from the current engine. BeginFrame must run before the frame's readers: it
 * drops lifted fingers, replays the queue in order onto the tracked ones, then derives the touches
 * and the primary pointer from the result. Events it cannot take yet stay queued for the next
 * call.
 */
#include "engine/input/Input.h"
#include <algorithm>
#include "engine/core/Engine.h"

namespace engine {

// The result points into the fingers vector, so adding or erasing a finger invalidates it. Fingers
// already lifted this frame are found too, which is why Move and Up also test ended.
InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (auto& f : fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void InputSystem::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = false;
    keysDown.clear();
    // Fingers lifted last frame are gone now.
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const Finger& f) { return f.ended; }),
                  fingers.end());
    for (auto& f : fingers) {
        f.lastFramePosition = f.position;
        f.began = false;
        f.samples.clear();
    }
    size_t used = 0;
    for (; used < queue.size(); ++used) {
        const RawEvent& e = queue[used];
        // A finger that lifted this frame and comes down again (a quick second tap, or a frame
        // that took long) is pressed next frame: this one keeps its release.
        if (e.kind == EventKind::Down && std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) {
                return f.ended && (f.id == e.fingerId || !multiTouchEnabled);
            }))
            break;
        switch (e.kind) {
            case EventKind::Key: keysDown.insert(e.key); break;
            case EventKind::Down: {
                // A repeated Down for a tracked finger changes nothing; its position and samples
                // stay.
                if (FindFinger(e.fingerId)) break;
                bool anyDown = std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return !f.ended; });
                if (!multiTouchEnabled && anyDown) break;  // a second finger is ignored
                fingers.push_back({e.fingerId, e.position, e.position, true, false, {{PointerSample::Kind::Down, e.position}}});
                break;
            }
            case EventKind::Move:
                if (Finger* f = FindFinger(e.fingerId); f && !f->ended) {
                    f->position = e.position;
                    f->samples.push_back({PointerSample::Kind::Move, e.position});
                }
                break;
            case EventKind::Up:
                if (Finger* f = FindFinger(e.fingerId); f && !f->ended) {
                    f->position = e.position;
                    f->ended = true;
                    f->samples.push_back({PointerSample::Kind::Up, e.position});
                }
                break;
        }
    }
    // Everything from the held-back Down onward stays, keys included, so order is kept. With Down,
    // Up, Down of finger 0 queued, used stops at 2 and the last Down opens the next frame.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(used));

    touches.clear();
    for (auto& f : fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? glm::vec2(0.0f) : f.position - f.lastFramePosition;
        // Ended is tested first, so a tap that fits in one frame reports Ended, never Began,
        // though pressedThisFrame and releasedThisFrame are both true.
        t.phase = f.ended ? TouchPhase::Ended
                  : f.began ? TouchPhase::Began
                  : (t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary);
        touches.push_back(t);
    }
    // The primary pointer is the first finger being tracked.
    if (!fingers.empty()) {
        // When the first finger is erased, the next one becomes primary with began false: held is
        // true without a new press.
        const Finger& primary = fingers.front();
        position = primary.position;
        pressedThisFrame = primary.began;
        releasedThisFrame = primary.ended;
        held = !primary.ended;
        samples = primary.samples;
    } else {
        // position is left alone, so mousePosition keeps the last known place.
        held = false;
        samples.clear();
    }
}

namespace {
InputSystem& Sys() { return Engine::Current().input; }
}

bool Input::GetMouseButton(int button) { return button == 0 && Sys().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Sys().pressedThisFrame; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Sys().releasedThisFrame; }
glm::vec2 Input::mousePosition() { return Sys().position; }
int Input::touchCount() { return static_cast<int>(Sys().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = Sys().touches;
    // The default Touch has phase Began, so callers should bound index by touchCount.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}
bool Input::GetKeyDown(const std::string& name) { return Sys().keysDown.count(name) != 0; }
// The next BeginFrame overwrites this vector; copy it to keep samples longer.
const std::vector<PointerSample>& Input::pointerSamples() { return Sys().samples; }
bool Input::multiTouchEnabled() { return Sys().multiTouchEnabled; }
// Switching off does not drop fingers already tracked; it only affects later Downs.
void Input::SetMultiTouchEnabled(bool value) { Sys().multiTouchEnabled = value; }

}  // namespace engine
