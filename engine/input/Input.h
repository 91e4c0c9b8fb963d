// The finger, touches and keys as the game reads them each frame. Engine input layer.
// Backends (and the headless script) push raw events; at the start of each frame they become
// this frame's state. Positions are in rendering pixels, origin top-left. With multi-touch off
// (the game's setting) only the first finger down is tracked; other fingers are ignored.
// Besides where the finger is now, a frame keeps every sample the platform gave of the primary
// finger, in order: a flick can press, move and lift within one frame, and the tool washes its
// whole way. A press of a finger lifted earlier in the same frame waits for the next frame, so
// each frame holds at most one press and one release of the primary finger, in that order.
#pragma once
#include <set>
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One sample of the primary finger as the platform delivered it.
struct PointerSample {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};
};

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem {
public:
    enum class EventKind { Down, Move, Up, Key };
    struct RawEvent {
        EventKind kind;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        std::string key;
    };

    // Raw events from a backend or a script; applied at the start of the next frame.
    void PushDown(int fingerId, glm::vec2 position) { queue.push_back({EventKind::Down, fingerId, position, {}}); }
    void PushMove(int fingerId, glm::vec2 position) { queue.push_back({EventKind::Move, fingerId, position, {}}); }
    void PushUp(int fingerId, glm::vec2 position) { queue.push_back({EventKind::Up, fingerId, position, {}}); }
    // Key names are lower case ("d", "escape", "space").
    void PushKey(const std::string& name) { queue.push_back({EventKind::Key, 0, {}, name}); }

    void BeginFrame();

    // This frame's state.
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0.0f};
    // The primary finger's samples this frame, in the order they came: its press first when it
    // went down this frame, its release last when it lifted; empty when it did not move.
    std::vector<PointerSample> samples;
    std::vector<Touch> touches;
    std::set<std::string> keysDown;
    bool multiTouchEnabled = true;

private:
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 lastFramePosition;
        bool began;
        bool ended;
        std::vector<PointerSample> samples;
    };
    Finger* FindFinger(int id);
    std::vector<RawEvent> queue;
    std::vector<Finger> fingers;
};

// The game's view of the input of the current engine.
struct Input {
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(const std::string& name);
    // Every sample of the primary finger this frame, in order (see InputSystem::samples).
    static const std::vector<PointerSample>& pointerSamples();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);
};

}  // namespace engine
