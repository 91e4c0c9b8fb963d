/*
 * Lays pages out one viewport apart and moves the content so that one of them fills the view.
 * Start measures the pages and wires the buttons; buttons, swipes and outside callers then go
 * through LerpToPage, which only sets a target that Update approaches frame by frame. SetPage
 * jumps without a glide. Requests made before Start are held and applied at its end. Page
 * positions are content positions, so they are the negated offsets of the pages.
 */
#include "game/shop/SnapScroll.h"
#include <algorithm>
#include <limits>
#include <string>
#include "engine/app/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

using namespace engine;

SnapScroll* SnapScroll::instance = nullptr;

void SnapScroll::Awake() { instance = this; }

void SnapScroll::OnDestroy() {
    // Another pager may have taken the static pointer in its own Awake; that one must stay.
    if (instance == this) instance = nullptr;
}

glm::vec2 SnapScroll::ContentPosition() const { return _container ? _container->anchoredPosition : glm::vec2(0.0f); }

void SnapScroll::SetContentPosition(glm::vec2 position) {
    if (_container) _container->anchoredPosition = position;
}

void SnapScroll::Start() {
    _scrollRectComponent = GetComponent<ScrollRect>();
    _scrollRectRect = GetComponent<RectTransform>();
    _container = _scrollRectComponent ? _scrollRectComponent->content : nullptr;
    // Counted once: children added to the content later get no position and cannot be reached.
    _pageCount = _container ? _container->transform()->childCount() : 0;
    if (!_scrollRectComponent || !_scrollRectRect || !_container)
        Debug::LogError("SnapScroll on " + gameObject()->Path() + " needs a scroll view with a content rectangle");

    const bool h = _scrollRectComponent && _scrollRectComponent->horizontal;
    const bool v = _scrollRectComponent && _scrollRectComponent->vertical;
    // Exactly one enabled axis decides the direction; both, neither or a missing scroll view fall
    // back to horizontal.
    if (h != v) {
        _horizontal = h;
    } else {
        Debug::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }

    _lerp = false;
    SetPagePositions();
    // Set even when there are no pages, so later requests to an empty pager are dropped instead of
    // being held for a set-up that has already run.
    setUp = true;
    if (_pagePositions.empty()) {
        Debug::LogError("SnapScroll on " + gameObject()->Path() + " has no pages: the content needs at least one child");
        return;
    }
    SetPage(startingPage);
    InitPageSelection();
    if (_showPageSelection) SetPageSelection(_currentPage);
    // SetPage leaves the buttons alone, so the previous button is hidden here when the pager opens
    // on its first page.
    if (_currentPage == 0 && prevButton) prevButton->SetActive(false);

    // The buttons are separate objects that keep these listeners, so each press checks that the
    // pager still exists.
    Ref<SnapScroll> self(this);
    if (Button* next = nextButton ? nextButton->GetComponent<Button>() : nullptr)
        next->onClick.AddListener([self] {
            if (SnapScroll* s = self.Get()) s->LerpToPage(s->_currentPage + 1);
        });
    if (Button* prev = prevButton ? prevButton->GetComponent<Button>() : nullptr)
        prev->onClick.AddListener([self] {
            if (SnapScroll* s = self.Get()) s->LerpToPage(s->_currentPage - 1);
        });

    // Applied after the starting page, so a held request wins over it. There is one slot: a later
    // request replaces an earlier one.
    if (pending == Pending::Set) SetPage(pendingPage);
    if (pending == Pending::Lerp) LerpToPage(pendingPage);
    pending = Pending::None;
}

// With a viewport 800 wide and 3 pages the total is 2400, the pages sit at -800, 0 and 800, and
// the content positions that show them are 800, 0 and -800. Vertically the first page is at the
// top, at 800, and is shown with the content at -800.
void SnapScroll::SetPagePositions() {
    _pagePositions.clear();
    if (!_container || !_scrollRectRect) return;
    const UIRect own = _scrollRectRect->rect();
    const int size = static_cast<int>(_horizontal ? own.width : own.height);
    // A drag of a whole viewport or more is no longer a quick swipe and settles on the nearest
    // page.
    _fastSwipeThresholdMaxLimit = size;
    const int total = size * _pageCount;
    _container->sizeDelta = _horizontal ? glm::vec2(static_cast<float>(total), 0.0f)
                                        : glm::vec2(0.0f, static_cast<float>(total));
    Transform* content = _container->transform();
    for (int i = 0; i < _pageCount; ++i) {
        glm::vec2 offset = _horizontal ? glm::vec2(static_cast<float>(size / 2 - total / 2 + i * size), 0.0f)
                                       : glm::vec2(0.0f, static_cast<float>(total / 2 - size / 2 - i * size));
        if (auto* page = content->GetChild(i)->gameObject()->GetComponent<RectTransform>())
            page->anchoredPosition = offset;
        _pagePositions.push_back(-offset);
    }
}

bool SnapScroll::NoPagesYet(Pending kind, int aPageIndex) {
    if (!_pagePositions.empty()) return false;
    if (!setUp) {
        pending = kind;
        pendingPage = aPageIndex;
    }
    return true;
}

void SnapScroll::SetPage(int aPageIndex) {
    if (NoPagesYet(Pending::Set, aPageIndex)) return;
    // Out-of-range pages go to the closest end: with 3 pages, -1 becomes 0 and 7 becomes 2.
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    SetContentPosition(_pagePositions[aPageIndex]);
    _currentPage = aPageIndex;
}

void SnapScroll::LerpToPage(int aPageIndex) {
    if (NoPagesYet(Pending::Lerp, aPageIndex)) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[aPageIndex];
    _lerp = true;
    // The target counts as current at once, so two quick presses of next from page 0 lead to page
    // 2 even while the first glide is running.
    _currentPage = aPageIndex;
    if (aPageIndex == 0) {
        if (prevButton) prevButton->SetActive(false);
        if (nextButton) nextButton->SetActive(true);
    } else {
        if (prevButton) prevButton->SetActive(true);
        if (nextButton) nextButton->SetActive(aPageIndex != _pageCount - 1);
    }
}

void SnapScroll::NextScreen() { LerpToPage(_currentPage + 1); }

void SnapScroll::PreviousScreen() { LerpToPage(_currentPage - 1); }

void SnapScroll::InitPageSelection() {
    _showPageSelection = false;
    if (!unselectedPage || !selectedPage) return;
    // The counts must match because a page index is used directly as an index into the icon
    // images.
    if (!pageSelectionIcons || pageSelectionIcons->childCount() != _pageCount) {
        Debug::LogWarning("Different count of pages and selection icons - will not show page selection");
        return;
    }
    _showPageSelection = true;
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (int i = 0; i < pageSelectionIcons->childCount(); ++i) {
        Image* image = pageSelectionIcons->GetChild(i)->gameObject()->GetComponent<Image>();
        if (!image)
            Debug::LogWarning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
        // A null is stored too, which keeps the later icons lined up with their pages.
        _pageSelectionImages.push_back(image);
    }
}

void SnapScroll::SetPageSelection(int aPageIndex) {
    // Called on each gliding or dragging frame; sprites are touched only when the marked page
    // changes.
    if (aPageIndex == _previousPageSelectionIndex) return;
    if (_previousPageSelectionIndex >= 0) {
        if (Image* was = _pageSelectionImages[_previousPageSelectionIndex]) was->sprite = unselectedPage;
    }
    if (Image* now = _pageSelectionImages[aPageIndex]) now->sprite = selectedPage;
    _previousPageSelectionIndex = aPageIndex;
}

// Compares squared distances, which order the same as real ones without a root. A tie keeps the
// lower page: at 400, halfway between positions 800 and 0, page 0 wins. Without pages the current
// page is returned.
int SnapScroll::GetNearestPage() const {
    const glm::vec2 p = ContentPosition();
    float best = std::numeric_limits<float>::max();
    int result = _currentPage;
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const glm::vec2 d = p - _pagePositions[i];
        const float squared = glm::dot(d, d);
        if (squared < best) {
            result = static_cast<int>(i);
            best = squared;
        }
    }
    return result;
}

void SnapScroll::Update() {
    if (!_lerp) return;
    // The share of the remaining way covered this frame: at rate 10, a 0.02 s frame covers a
    // fifth. The cap stops a long frame, such as 0.2 s giving 2, from overshooting the page.
    const float t = std::min(decelerationRate * Time::deltaTime(), 1.0f);
    const glm::vec2 p = ContentPosition();
    glm::vec2 next = p + (_lerpTo - p) * t;
    const glm::vec2 left = next - _lerpTo;
    // 0.25 is 0.5 squared, so the glide ends within half a unit; by fractions alone it would only
    // creep closer.
    if (glm::dot(left, left) < 0.25f) {
        // Exactly on the page, and the scroll view's own inertia must not carry it on.
        next = _lerpTo;
        _lerp = false;
        if (_scrollRectComponent) _scrollRectComponent->velocity = {0.0f, 0.0f};
    }
    SetContentPosition(next);
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void SnapScroll::OnBeginDrag(PointerEventData&) {
    // The glide stops here, or Update would pull the content against the finger.
    _lerp = false;
    _dragging = false;
}

void SnapScroll::OnDrag(PointerEventData&) {
    // The first drag event, not the press, sets the start time and position from which OnEndDrag
    // measures the swipe.
    if (!_dragging) {
        _dragging = true;
        _timeStamp = static_cast<float>(Time::unscaledTime());
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void SnapScroll::OnEndDrag(PointerEventData&) {
    const glm::vec2 now = ContentPosition();
    // Positive means towards the next page on either axis: content moving left from 0 to -150, or
    // up from 0 to 150, gives 150.
    const float diff = _horizontal ? _startPosition.x - now.x : now.y - _startPosition.y;
    const float held = static_cast<float>(Time::unscaledTime()) - _timeStamp;
    const float distance = std::abs(diff);
    int target;
    // With the default limits and an 800 viewport, 150 units in 0.2 s turns one page, while the
    // same distance in 0.5 s goes to the nearest page.
    if (held < fastSwipeThresholdTime && distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit))
        target = diff > 0.0f ? _currentPage + 1 : _currentPage - 1;
    else
        target = GetNearestPage();
    // A swipe past either end is clamped in LerpToPage, so the content glides back to the end
    // page.
    LerpToPage(target);
    _dragging = false;
}
