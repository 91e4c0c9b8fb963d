// The finger on interface elements and colliders: the order of notifications, where they go up
// the parent chain, when a click counts, drops onto a slot, and interface blocking colliders.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiTestKit.h"

using namespace engine;

namespace {

// Small recorder behaviours write each notification they get into one shared journal as
// "object.event", and the tests compare that journal with the exact order they expect. The fixture
// points the journal at its own log before each test and takes it away afterwards. A test builds
// boxes or colliders, attaches recorders, moves the finger one frame per step, then reads the log,
// clearing it between parts. The list scrolling test counts button clicks and reads positions
// instead.
std::vector<std::string>* journal = nullptr;

// The null check matters during teardown: the fixture's log is destroyed before the engine it
// inherits, so a late notification must not write into it.
void Note(Behaviour* b, const std::string& what) {
    if (journal) journal->push_back(b->gameObject()->name + "." + what);
}

// Hears every interface notification.
struct PointerRecorder : Behaviour {
    void OnPointerDown(PointerEventData&) override { Note(this, "down"); }
    void OnPointerUp(PointerEventData&) override { Note(this, "up"); }
    void OnPointerClick(PointerEventData&) override { Note(this, "click"); }
    void OnBeginDrag(PointerEventData&) override { Note(this, "begin"); }
    void OnDrag(PointerEventData&) override { Note(this, "drag"); }
    void OnEndDrag(PointerEventData&) override { Note(this, "end"); }
};

// Hears only clicks and drops, so drags pass it by.
struct DropSlot : Behaviour {
    // The object being dragged at the last drop; null until something is dropped.
    GameObject* dropped = nullptr;
    void OnDrop(PointerEventData& e) override {
        Note(this, "drop");
        dropped = e.pointerDrag;
    }
};

// Sits on the same object as a collider and hears the mouse callbacks, which are separate from the
// interface's pointer notifications.
struct ColliderRecorder : Behaviour {
    void OnMouseDown() override { Note(this, "mouseDown"); }
    void OnMouseDrag() override { Note(this, "mouseDrag"); }
    void OnMouseUp() override { Note(this, "mouseUp"); }
};

struct EventSystemTest : ::testing::Test, uitest::UiFixture {
    std::vector<std::string> log;
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
};

}  // namespace

TEST_F(EventSystemTest, DragSequenceAndClickOnlyWhenReleasedOverThePressedElement) {
    auto* a = Box("a", {300, 1000}, {200, 200});
    a->gameObject()->AddComponent<PointerRecorder>();
    auto* b = Box("b", {800, 1000}, {200, 200});
    b->gameObject()->AddComponent<PointerRecorder>();

    // Each point of the path is one frame. A path of two points is a press and a release with no
    // move between them.
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // press, moves..., release
        std::vector<std::string> expected;
    };
    // The wobble moves under 6 pixels and stays a tap, while 40 pixels start a drag. The release
    // point counts as a move too: "drag and back" has two moves but three drags. Its click still
    // counts because the finger ends over "a" again. When the finger ends on "b", that element
    // hears nothing.
    const std::vector<Case> cases = {
        {"tap", {{300, 1000}, {300, 1000}}, {"a.down", "a.up", "a.click"}},
        {"small wobble stays a tap", {{300, 1000}, {305, 1003}, {305, 1003}}, {"a.down", "a.up", "a.click"}},
        {"drag and back", {{300, 1000}, {340, 1000}, {360, 1000}, {310, 1000}},
         {"a.down", "a.begin", "a.drag", "a.drag", "a.drag", "a.end", "a.up", "a.click"}},
        {"released over another element", {{300, 1000}, {800, 1000}},
         {"a.down", "a.begin", "a.drag", "a.end", "a.up"}},
        {"released outside every element", {{300, 1000}, {300, 1500}},
         {"a.down", "a.begin", "a.drag", "a.end", "a.up"}},
    };
    for (const Case& c : cases) {
        // All cases share the two boxes and the log, so each one starts from an empty log.
        log.clear();
        Press(c.path.front());
        for (size_t i = 1; i + 1 < c.path.size(); ++i) MoveTo(c.path[i]);
        Release(c.path.back());
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndTopmostElementWins) {
    auto* panel = Box("panel", {540, 960}, {600, 600});
    panel->gameObject()->AddComponent<PointerRecorder>();
    // The icon covers the panel's middle, so the press below lands on the icon first and has to
    // climb to its parent to be heard.
    Box("icon", {0, 0}, {100, 100}, panel->transform());  // child without handlers
    auto* cover = Box("cover", {540, 1500}, {300, 300});
    auto* under = Box("under", {540, 1500}, {300, 300}, nullptr);
    under->gameObject()->AddComponent<PointerRecorder>();
    // "under" was created last so it draws on top of "cover": it takes the finger.
    (void)cover;

    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));

    log.clear();
    under->raycastTarget = false;  // now the finger reaches "cover", which handles nothing
    Press({540, 1500});
    Release({540, 1500});
    // The empty log shows two things: "under" no longer hears the finger, and "cover" does not
    // pass it on to a sibling lying at the same place.
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, DropReachesTheSlotUnderTheFingerWithTheDraggedElement) {
    auto* item = Box("item", {200, 400}, {100, 100});
    item->gameObject()->AddComponent<PointerRecorder>();
    auto* slot = Box("slot", {800, 400}, {150, 150});
    auto* dropSlot = slot->gameObject()->AddComponent<DropSlot>();

    Press({200, 400});
    MoveTo({500, 400});
    Release({800, 400});
    // The move to 500 gives the first drag and the release at 800 the second. The slot hears the
    // drop before the item hears the end of its drag, and no click follows because the finger left
    // the item.
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "item.begin", "item.drag", "item.drag", "slot.drop", "item.end",
                                            "item.up"}));
    EXPECT_EQ(dropSlot->dropped, item->gameObject());

    log.clear();
    // Cleared so that the last check speaks only of the tap and not of the drop before it.
    dropSlot->dropped = nullptr;
    Press({800, 400});  // a tap on the slot is no drop
    Release({800, 400});
    EXPECT_EQ(dropSlot->dropped, nullptr);
}

TEST_F(EventSystemTest, DraggingAListEntryScrollsTheViewAndCancelsTheEntrysClick) {
    auto* view = Box("view", {540, 960}, {1080, 400});
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = Box("content", {0, 0}, {3000, 400}, view->transform());
    sr->content = content->rectTransform();
    sr->vertical = false;
    sr->inertia = false;  // the content stays where the finger left it
    auto* entry = Box("entry", {0, 0}, {200, 200}, content->transform());
    auto* button = entry->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Press({540, 960});
    MoveTo({440, 960});
    MoveTo({340, 960});
    Release({340, 960});
    // The content follows the finger, so the entry is still under it at the release. It is the
    // scrolling, not the finger's place, that cancels the click.
    EXPECT_EQ(clicks, 0);
    // The whole path of the finger, 340 - 540 = -200, the first move included.
    EXPECT_NEAR(content->rectTransform()->anchoredPosition.x, -200.0f, 0.01f);
    EXPECT_FALSE(button->isPressed());

    float before = content->rectTransform()->anchoredPosition.x;
    // The entry moved along with the content, so its middle is now at 540 - 200 = 340. This tap
    // shows that the cancelled press left the button working.
    Press({540 + before, 960});
    Release({540 + before, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InterfaceBlocksCollidersBehindIt) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    GameObject* grave = GameObject::Create("grave");
    // Five units ahead of the camera at the origin and 4 by 4 wide, so the screen's centre falls
    // on it.
    grave->transform()->localPosition = {0, 0, 5};
    grave->AddComponent<BoxCollider>()->size = {4, 4, 1};
    grave->AddComponent<ColliderRecorder>();

    // The screen's centre: nothing of the interface there yet.
    Press({540, 960});
    MoveTo({545, 960});
    // The finger rests during this frame, yet a second mouseDrag is expected: it comes for each
    // frame the finger is held, moving or not.
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Release({545, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"grave.mouseDown", "grave.mouseDrag", "grave.mouseDrag", "grave.mouseUp"}));

    log.clear();
    // The panel has no handler at all; its image alone is enough to keep the finger from the
    // grave.
    auto* panel = Box("panel", {540, 960}, {400, 400});
    Press({540, 960});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Release({540, 960});
    EXPECT_TRUE(log.empty());

    // A group that lets rays through stops blocking.
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"grave.mouseDown", "grave.mouseUp"}));
}

// A small button with its touch area grown: a tap just past its picture presses it, a mask still
// cuts the grown area, what is drawn above it still takes the finger, and nothing past the
// padding counts.
TEST_F(EventSystemTest, TouchPaddingGrowsTheHitAreaPastThePicture) {
    auto* small = Box("small", {540, 960}, {100, 60});
    small->gameObject()->AddComponent<PointerRecorder>();
    small->touchPadding = {30, 40, 10, 20};  // left, bottom, right, top
    auto* over = Box("over", {540, 1200}, {400, 100});
    over->gameObject()->AddComponent<PointerRecorder>();
    canvas->Layout();
    const glm::vec2 c{540, 960};
    struct Tap {
        glm::vec2 at;
        bool hits;
    } taps[] = {{c + glm::vec2(-50 - 28, 0), true},  {c + glm::vec2(-50 - 32, 0), false}, {c + glm::vec2(50 + 8, 0), true},
                {c + glm::vec2(50 + 12, 0), false},  {c + glm::vec2(0, -30 - 38), true}, {c + glm::vec2(0, -30 - 42), false},
                {c + glm::vec2(0, 30 + 18), true},   {c + glm::vec2(0, 30 + 22), false}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(testing::Message() << t.at.x << "," << t.at.y);
        EXPECT_EQ(canvas->Raycast(Px(t.at)), t.hits ? small : nullptr);
    }
    Press(c + glm::vec2(-70, 0));
    Release(c + glm::vec2(-70, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"small.down", "small.up", "small.click"}));

    // Grown into a picture drawn above it, the picture keeps the finger.
    small->touchPadding = {0, 0, 0, 300};
    canvas->Layout();
    EXPECT_EQ(canvas->Raycast(Px({540, 1200})), over);
    EXPECT_EQ(canvas->Raycast(Px({540, 1100})), small);

    // Inside a mask the grown area stops at the mask's edge.
    auto* view = Box("view", {300, 400}, {200, 200});
    view->raycastTarget = false;
    view->gameObject()->AddComponent<RectMask2D>();
    auto* inside = Box("inside", {0, 0}, {100, 100}, view->transform());
    inside->touchPadding = glm::vec4(80.0f);
    canvas->Layout();
    EXPECT_EQ(canvas->Raycast(Px({300 + 95, 400})), inside);
    EXPECT_EQ(canvas->Raycast(Px({300 + 105, 400})), nullptr);
}
