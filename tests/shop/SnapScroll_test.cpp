// The snap-scrolling pager: its page layout, snapping, fast swipes, buttons, indicators and
// warnings as one table of cases over a small rig, and the pager scene played with a finger.
#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/PagerScene.h"
#include "game/shop/SnapScroll.h"
#include "tests/ui/UiTestKit.h"

using namespace engine;

namespace {

// One case's rig, written with designated initializers, so a case names only what differs from
// three horizontal pages of 1080; the names must keep this order. pageSize is the view's length
// along the paging axis, and startingPage counts from 0.
struct RigSetup {
    int pages = 3;
    float pageSize = 1080.0f;
    bool horizontal = true;
    bool vertical = false;
    int startingPage = 0;
    int icons = -1;            // -1: as many indicators as pages
    int iconWithoutImage = -1;  // an indicator child left without an image
};

// A viewport of one page with its content, two buttons and a row of indicators, under a canvas.
struct PagerRig {
    uitest::UiFixture ui;
    ScrollRect* scroll = nullptr;
    SnapScroll* pager = nullptr;
    RectTransform* content = nullptr;
    GameObject* prev = nullptr;
    GameObject* next = nullptr;
    std::vector<Image*> icons;
    // Three separate sprites compared by pointer, which tells an indicator turned on or off from
    // one never touched.
    SpritePtr dim = std::make_shared<Sprite>();
    SpritePtr lit = std::make_shared<Sprite>();
    SpritePtr authored = std::make_shared<Sprite>();

    // Builds the tree and only fills the pager's fields. The pager lays out its pages in its first
    // frame, so a rig must run one before positions are read, and a test can act before that to
    // reach the pager without pages.
    explicit PagerRig(const RigSetup& s) {
        // Vertical counts only when it stands alone; both flags or neither give a sideways view of
        // pageSize by 600. This matches the fallback direction the pager is expected to take.
        glm::vec2 viewSize = s.horizontal || !s.vertical ? glm::vec2(s.pageSize, 600.0f) : glm::vec2(1080.0f, s.pageSize);
        GameObject* view = ui.Box("view", {540, 960}, viewSize)->gameObject();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = s.horizontal;
        scroll->vertical = s.vertical;
        // The rig moves the content itself: the scroll view's springs must not move it too.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        GameObject* contentGo = GameObject::Create("content", view->transform());
        content = contentGo->AddComponent<RectTransform>();
        scroll->content = content;
        for (int i = 0; i < s.pages; ++i) GameObject::Create("page" + std::to_string(i), contentGo->transform())->AddComponent<RectTransform>();
        prev = ui.Box("prev", {100, 200}, {120, 120})->gameObject();
        prev->AddComponent<Button>();
        next = ui.Box("next", {980, 200}, {120, 120})->gameObject();
        next->AddComponent<Button>();
        GameObject* row = GameObject::Create("icons", ui.canvas->transform());
        row->AddComponent<RectTransform>();
        const int iconCount = s.icons < 0 ? s.pages : s.icons;
        for (int i = 0; i < iconCount; ++i) {
            GameObject* dot = GameObject::Create("dot" + std::to_string(i), row->transform());
            if (i == s.iconWithoutImage) {
                dot->AddComponent<RectTransform>();
                icons.push_back(nullptr);
                continue;
            }
            icons.push_back(dot->AddComponent<Image>());
            icons.back()->sprite = authored;
        }
        pager = view->AddComponent<SnapScroll>();
        pager->startingPage = s.startingPage;
        pager->prevButton = prev;
        pager->nextButton = next;
        pager->unselectedPage = dim;
        pager->selectedPage = lit;
        pager->pageSelectionIcons = row->transform();
    }

    float X() const { return content->anchoredPosition.x; }
    float Y() const { return content->anchoredPosition.y; }
    void Frames(int n) { ui.Frames(n); }
    // Stops after 600 frames, so a glide that never ends fails the check after it instead of
    // hanging the run.
    void Settle() {
        for (int i = 0; i < 600 && pager->gliding(); ++i) ui.Frame();
    }
    // A drag as the event system delivers it: begin, the first movement, the content moved by
    // `by` over `frames` frames, later movements, the end.
    void Drag(glm::vec2 by, int frames) {
        PointerEventData e;
        pager->OnBeginDrag(e);
        // Sent before the content moves, so the whole distance lies between the first drag event
        // and the release. Then each frame moves an equal share, 300 over 30 frames being 10 each,
        // and the number of frames sets how long the swipe lasts. The event carries no position;
        // the content is moved by hand.
        pager->OnDrag(e);
        for (int i = 0; i < frames; ++i) {
            content->anchoredPosition += by / static_cast<float>(frames);
            pager->OnDrag(e);
            ui.Frame();
        }
        pager->OnEndDrag(e);
    }
    // A horizontal swipe towards later pages moves the content left.
    void Swipe(float towardsLater, int frames) { Drag({-towardsLater, 0.0f}, frames); }
    bool Warned(const std::string& text) const {
        for (const auto& line : ui.engine.log.lines)
            if (line.type == LogType::Warning && line.message == text) return true;
        return false;
    }
    int WarningCount() const {
        int n = 0;
        for (const auto& line : ui.engine.log.lines) n += line.type == LogType::Warning;
        return n;
    }
};

struct PagerCase {
    std::string name;
    RigSetup setup;
    std::function<void(PagerRig&)> check;
};
void PrintTo(const PagerCase& c, std::ostream* os) { *os << c.name; }

class SnapScrollCases : public ::testing::TestWithParam<PagerCase> {};

TEST_P(SnapScrollCases, Behaves) {
    PagerRig rig(GetParam().setup);
    rig.Frames(1);  // set-up
    GetParam().check(rig);
}

// Warned compares whole messages, so both texts have to match the pager's wording to the letter.
const std::string kDirection = "Confusing setting of horizontal/vertical direction. Default set to horizontal.";
const std::string kIconCount = "Different count of pages and selection icons - will not show page selection";

// A page position is the content position that centres that page, so sideways positions fall as
// pages rise: 1080, 0 and -1080 for three pages of 1080. Swipe distances below are in the same
// units, and a release is judged by distance, duration and the nearest page.
std::vector<PagerCase> Cases() {
    std::vector<PagerCase> cases;
    // Page i sits at 540 - 1620 + i * 1080, which is -1080, 0 and 1080, and the content goes to
    // the negated value to bring it to the centre. The content is 3 * 1080 = 3240 long. SetPage
    // moves it at once, with no frame in between.
    cases.push_back({"ThreePagesOf1080AreLaidOutAroundTheCentre", {}, [](PagerRig& r) {
        const auto& p = r.pager->pagePositions();
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[0], glm::vec2(1080, 0));
        EXPECT_EQ(p[1], glm::vec2(0, 0));
        EXPECT_EQ(p[2], glm::vec2(-1080, 0));
        EXPECT_EQ(r.content->sizeDelta, glm::vec2(3240, 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.content->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>()->anchoredPosition,
                      -p[i]);
        EXPECT_EQ(r.X(), 1080.0f);
        r.pager->SetPage(1);
        EXPECT_EQ(r.X(), 0.0f);
        EXPECT_EQ(r.pager->_currentPage, 1);
        EXPECT_EQ(r.WarningCount(), 0);
    }});
    cases.push_back({"OddSizesHalveTowardZero", {.pages = 3, .pageSize = 301.7f}, [](PagerRig& r) {
        // size 301, total 903: offsets 150 - 451 + i * 301.
        EXPECT_EQ(r.pager->pagePositions()[0].x, 301.0f);
        EXPECT_EQ(r.pager->pagePositions()[2].x, -301.0f);
        EXPECT_EQ(r.content->sizeDelta.x, 903.0f);
    }});
    cases.push_back({"VerticalPagesRunTopToBottom", {.pages = 3, .pageSize = 600, .horizontal = false, .vertical = true},
                     [](PagerRig& r) {
        EXPECT_FALSE(r.pager->horizontal());
        EXPECT_EQ(r.pager->pagePositions()[0], glm::vec2(0, -600));
        EXPECT_EQ(r.pager->pagePositions()[2], glm::vec2(0, 600));
        EXPECT_EQ(r.content->sizeDelta, glm::vec2(0, 1800));
        // From -600 to -450 page 0 is still the nearest, so arriving at page 1 shows that fast
        // swipes work upwards too.
        r.Drag({0.0f, 150.0f}, 3);  // content pushed up: later pages
        EXPECT_EQ(r.pager->_currentPage, 1);
    }});
    cases.push_back({"ReleaseHalfwaySnapsToTheLowerPage", {}, [](PagerRig& r) {
        // 1080 - 540 leaves 540 to page 0 at 1080 and 540 to page 1 at 0. The step of 13.5 a frame
        // is exact in binary, so this is a true tie.
        r.Swipe(540.0f, 40);  // slow: content at 540, halfway between pages 0 and 1
        EXPECT_EQ(r.pager->_currentPage, 0);
        r.Settle();
        EXPECT_EQ(r.X(), 1080.0f);
    }});
    cases.push_back({"SlowSwipeSnapsToTheNearestPage", {}, [](PagerRig& r) {
        r.Swipe(300.0f, 30);
        EXPECT_EQ(r.pager->_currentPage, 0);
        // No frame runs between the swipes, so the second starts at 780 and ends at 80, nearest to
        // page 1 at 0. The first ended 300 from page 0 and 780 from page 1.
        r.Swipe(700.0f, 30);
        EXPECT_EQ(r.pager->_currentPage, 1);
    }});
    cases.push_back({"QuickSwipeOfExactlyTheDistanceIsNotFast", {.startingPage = 1}, [](PagerRig& r) {
        // The limit of 100 is exclusive: at -100 the nearest page is still page 1 and the fast
        // rule does not apply.
        r.Swipe(100.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 1);
    }});
    cases.push_back({"QuickSwipeOf101IsFastBothWays", {.startingPage = 1}, [](PagerRig& r) {
        // One unit over the limit turns the page, although the nearest page by distance is still
        // page 1.
        r.Swipe(101.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 2);
        r.Settle();
        r.Swipe(-101.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 1);
    }});
    cases.push_back({"SwipeLongerThanTheTimeIsNotFast", {.startingPage = 1}, [](PagerRig& r) {
        r.Swipe(200.0f, 20);  // a third of a second
        EXPECT_EQ(r.pager->_currentPage, 1);
    }});
    cases.push_back({"FastSwipeCountsFromTheCurrentPageNotTheDragStart", {.pages = 4}, [](PagerRig& r) {
        // Four pages stand at 1620, 540, -540 and -1620. The content is put at -540 while
        // _currentPage stays 0, so the fast swipe leads to 0 + 1 = 1, though page 2 is nearest at
        // -740.
        r.content->anchoredPosition.x = r.pager->pagePositions()[2].x;  // the scroll view left it on page 2
        r.Swipe(200.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 1);
    }});
    cases.push_back({"QuickSwipeOfAWholePageSnapsToTheNearest", {.pages = 4}, [](PagerRig& r) {
        r.content->anchoredPosition.x = r.pager->pagePositions()[2].x;
        // From -540 to -1620, exactly page 3. The fast rule would have answered 1, so a swipe as
        // long as a page is not fast however quick it is.
        r.Swipe(1080.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 3);
    }});
    cases.push_back({"FastSwipesStopAtBothEnds", {.startingPage = 2}, [](PagerRig& r) {
        r.Swipe(200.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 2);
        EXPECT_FALSE(r.next->activeSelf());
        r.Settle();
        EXPECT_EQ(r.X(), -1080.0f);
        r.pager->SetPage(0);
        r.Swipe(-200.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 0);
        r.Settle();
        EXPECT_EQ(r.X(), 1080.0f);
    }});
    cases.push_back({"OutOfRangePagesAreClamped", {}, [](PagerRig& r) {
        r.pager->SetPage(9);
        EXPECT_EQ(r.X(), -1080.0f);
        r.pager->LerpToPage(-4);
        EXPECT_EQ(r.pager->_currentPage, 0);
        r.Settle();
        EXPECT_EQ(r.X(), 1080.0f);
    }});
    cases.push_back({"OnePageAlwaysGlidesToPageZero", {.pages = 1}, [](PagerRig& r) {
        r.pager->NextScreen();
        EXPECT_EQ(r.pager->_currentPage, 0);
        // Page 0 is first and last at once; it is treated as the first, which hides Previous and
        // leaves Next.
        EXPECT_TRUE(r.next->activeSelf());
        EXPECT_FALSE(r.prev->activeSelf());
        r.Swipe(300.0f, 5);
        EXPECT_EQ(r.pager->_currentPage, 0);
        r.Settle();
        EXPECT_EQ(r.X(), 0.0f);
    }});
    cases.push_back({"SetUpOnPageZeroHidesPrevious", {}, [](PagerRig& r) {
        EXPECT_FALSE(r.prev->activeSelf());
        EXPECT_TRUE(r.next->activeSelf());
        r.next->GetComponent<Button>()->onClick.Invoke();
        EXPECT_EQ(r.pager->_currentPage, 1);
        EXPECT_TRUE(r.prev->activeSelf());
        r.prev->GetComponent<Button>()->onClick.Invoke();
        EXPECT_EQ(r.pager->_currentPage, 0);
        EXPECT_FALSE(r.prev->activeSelf());
    }});
    cases.push_back({"SetUpOnTheLastPageLeavesNextUntilTheFirstGlide", {.startingPage = 2}, [](PagerRig& r) {
        EXPECT_EQ(r.X(), -1080.0f);
        EXPECT_TRUE(r.next->activeSelf());
        EXPECT_TRUE(r.prev->activeSelf());
        // Set-up places the content but leaves Next alone; a glide updates the buttons even when
        // it goes to the page already shown.
        r.pager->LerpToPage(2);
        EXPECT_FALSE(r.next->activeSelf());
    }});
    cases.push_back({"GlideCoversASixthPerFrameThenSnapsExactly", {}, [](PagerRig& r) {
        r.pager->LerpToPage(1);
        r.scroll->velocity = {-400.0f, 0.0f};  // left over from the finger's throw
        // Without inertia the leftover velocity cannot move the content, so the step from 1080 to
        // 900, a sixth of the way to 0, is the glide's own. A glide that covers a share of the
        // rest would only come close to 0, hence the exact check after Settle.
        r.scroll->inertia = false;
        r.Frames(1);
        EXPECT_FLOAT_EQ(r.X(), 900.0f);
        r.Settle();
        EXPECT_EQ(r.X(), 0.0f);
        EXPECT_EQ(r.scroll->velocity, glm::vec2(0.0f));
    }});
    cases.push_back({"TouchDuringAGlideStopsItInPlace", {}, [](PagerRig& r) {
        r.pager->LerpToPage(2);
        r.Frames(3);
        PointerEventData e;
        r.pager->OnBeginDrag(e);
        const float stopped = r.X();
        r.Frames(5);
        EXPECT_EQ(r.X(), stopped);
        EXPECT_FALSE(r.pager->gliding());
        r.pager->OnDrag(e);
        r.Frames(30);
        r.pager->OnEndDrag(e);  // slow release: nearest page
        // 540 is the midpoint between page 0 at 1080 and page 1 at 0, so the expected page follows
        // from where the touch stopped the glide.
        EXPECT_EQ(r.pager->_currentPage, stopped > 540.0f ? 0 : 1);
    }});
    cases.push_back({"BothDirectionsWarnsAndPagesSideways", {.horizontal = true, .vertical = true}, [](PagerRig& r) {
        EXPECT_TRUE(r.Warned(kDirection));
        EXPECT_TRUE(r.pager->horizontal());
        EXPECT_EQ(r.pager->pagePositions()[0], glm::vec2(1080, 0));
        EXPECT_TRUE(r.scroll->vertical);  // the scroll view's own flags stay as authored
    }});
    cases.push_back({"NoDirectionWarnsAndPagesSideways", {.horizontal = false, .vertical = false}, [](PagerRig& r) {
        EXPECT_TRUE(r.Warned(kDirection));
        EXPECT_TRUE(r.pager->horizontal());
    }});
    cases.push_back({"IndicatorsFollowTheNearestPage", {}, [](PagerRig& r) {
        EXPECT_EQ(r.icons[0]->sprite, r.lit);
        EXPECT_EQ(r.icons[1]->sprite, r.authored);  // untouched until first deselected
        r.pager->LerpToPage(2);
        r.Frames(3);  // 1080 -> about 330: page 1 is nearest
        EXPECT_EQ(r.icons[0]->sprite, r.dim);
        EXPECT_EQ(r.icons[1]->sprite, r.lit);
        r.Settle();
        EXPECT_EQ(r.icons[1]->sprite, r.dim);
        EXPECT_EQ(r.icons[2]->sprite, r.lit);
    }});
    cases.push_back({"FourPagesWithThreeIndicatorsPageWithoutThem", {.pages = 4, .icons = 3}, [](PagerRig& r) {
        EXPECT_TRUE(r.Warned(kIconCount));
        r.pager->LerpToPage(3);
        r.Settle();
        EXPECT_EQ(r.X(), -1620.0f);
        for (Image* icon : r.icons) EXPECT_EQ(icon->sprite, r.authored);
    }});
    cases.push_back({"AnIndicatorWithoutAnImageIsSkipped", {.iconWithoutImage = 1}, [](PagerRig& r) {
        EXPECT_TRUE(r.Warned("Page selection icon at position 1 is missing Image component"));
        // The glide from 0 to 2 passes page 1 as the nearest, so the indicator without an image
        // really is reached.
        r.pager->LerpToPage(2);
        r.Settle();
        EXPECT_EQ(r.icons[2]->sprite, r.lit);
        EXPECT_EQ(r.icons[0]->sprite, r.dim);
    }});
    return cases;
}

// The case name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pager, SnapScrollCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PagerCase>& info) { return info.param.name; });

// The menu may ask for its page before the pager had its first frame: the glide waits for the
// page layout instead of reading a page that is not there.
TEST(SnapScroll, AGlideAskedBeforeSetUpRunsOnceThePagesExist) {
    PagerRig rig({});
    // Asked with no page laid out yet; the single frame after it does the set-up and the glide
    // must still be under way.
    rig.pager->LerpToPage(2);
    rig.Frames(1);
    EXPECT_EQ(rig.pager->_currentPage, 2);
    EXPECT_TRUE(rig.pager->gliding());
    rig.Settle();
    EXPECT_EQ(rig.X(), -1080.0f);
}

TEST(SnapScroll, ContentWithoutPagesIsReportedAndIgnored) {
    PagerRig rig({.pages = 0, .icons = 0});
    rig.Frames(1);
    rig.pager->LerpToPage(1);
    rig.pager->SetPage(1);
    rig.Swipe(200.0f, 3);
    EXPECT_FALSE(rig.pager->gliding());
    bool reported = false;
    for (const auto& line : rig.ui.engine.log.lines) reported |= line.type == LogType::Error;
    EXPECT_TRUE(reported);
}

}  // namespace

namespace {

// The pager scene played with a finger through the event system: the scroll view drags the
// content, the pager snaps it to a page, and the arrows glide one page.
struct PagerSceneRun : ::testing::Test {
    Engine engine;
    void SetUp() override {
        engine.screen.renderWidth = 540;
        engine.screen.renderHeight = 960;
        engine.scenes.SetBuildList({"Pager"});
        engine.scenes.Register("Pager", gamescenes::BuildPagerScene);
        engine.LoadSceneNow(0);
        Frames(2);
        for (const auto& line : engine.log.lines) EXPECT_NE(line.type, LogType::Error) << line.message;
        for (const auto& line : engine.log.lines) EXPECT_NE(line.type, LogType::Warning) << line.message;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {  // fractions of the screen
        glm::vec2 px(540.0f, 960.0f);
        engine.input.PushDown(0, from * px);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // The last move, at i == frames, is already at the end point, so the release adds no
            // jump. The press gets a frame of its own first.
            engine.input.PushMove(0, glm::mix(from, to, static_cast<float>(i) / frames) * px);
            Frames(1);
        }
        engine.input.PushUp(0, to * px);
        Frames(1);
    }
    void Tap(const std::string& path) {
        GameObject* target = engine.FindByPath(path);
        ASSERT_NE(target, nullptr) << path;
        auto corners = target->GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre, turned from canvas
        // units into screen pixels for the input. Press and release take separate frames.
        glm::vec2 at = target->GetComponentInParent<Canvas>()->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        engine.input.PushDown(0, at);
        Frames(1);
        engine.input.PushUp(0, at);
        Frames(1);
    }
    float ContentX() const {
        return engine.FindByPath("Pager/Content")->GetComponent<RectTransform>()->anchoredPosition.x;
    }
};

TEST_F(PagerSceneRun, QuickFlickTurnsOnePageAndArrowsGlide) {
    ASSERT_NE(SnapScroll::instance, nullptr);
    EXPECT_EQ(SnapScroll::instance->pageCount(), 4);
    EXPECT_EQ(engine.FindByPath("Canvas/prevButton"), nullptr) << "hidden on the first page";
    // A quarter of the width in 6 frames: too short to make page 1 the nearest, quick enough to be
    // fast.
    Drag({0.7f, 0.5f}, {0.45f, 0.5f}, 6);  // a quick flick to the left, under a page
    EXPECT_EQ(SnapScroll::instance->_currentPage, 1);
    Frames(90);
    EXPECT_EQ(ContentX(), SnapScroll::instance->pagePositions()[1].x);
    Tap("Canvas/nextButton");
    // The second tap comes before the first glide has ended and counts from _currentPage, so 1
    // becomes 2 and then 3.
    Tap("Canvas/nextButton");
    Frames(90);
    EXPECT_EQ(SnapScroll::instance->_currentPage, 3);
    EXPECT_EQ(ContentX(), SnapScroll::instance->pagePositions()[3].x);
    EXPECT_EQ(engine.FindByPath("Canvas/nextButton"), nullptr) << "hidden on the last page";
    Tap("Canvas/prevButton");
    EXPECT_EQ(SnapScroll::instance->_currentPage, 2);
}

TEST_F(PagerSceneRun, SlowDragPastHalfASnapsToTheNearestPage) {
    // Seven tenths of the width, too slow to be fast, yet past the midpoint, so page 1 is nearest.
    Drag({0.8f, 0.5f}, {0.1f, 0.5f}, 60);  // a second, most of a page
    EXPECT_EQ(SnapScroll::instance->_currentPage, 1);
    Frames(120);
    EXPECT_EQ(ContentX(), SnapScroll::instance->pagePositions()[1].x);
}

}  // namespace
