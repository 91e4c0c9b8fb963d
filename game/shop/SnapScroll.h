// The snap-scrolling pager: lays the scroll view's pages out one viewport apart and, when the
// finger lets go, glides the content to a page (the next or previous one after a short quick
// swipe, else the nearest). Previous and next buttons glide one page; an optional row of
// indicators marks the nearest page. Game layer (shop); sits beside the engine's ScrollRect on the
// same object, which does the dragging itself. Costs nothing while resting; a gliding frame is
// one interpolation and, with indicators, one pass over the page positions. Author the scroll
// view without inertia: its throw would pull against the glide until it died down.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class SnapScroll : public engine::Behaviour {
public:
    static SnapScroll* instance;

    int startingPage = 0;                     // authored: page shown at set-up
    float fastSwipeThresholdTime = 0.3f;      // authored, seconds
    int fastSwipeThresholdDistance = 100;     // authored, UI units
    float decelerationRate = 10.0f;           // authored, per second
    engine::GameObject* prevButton = nullptr;  // authored, required
    engine::GameObject* nextButton = nullptr;  // authored, required
    engine::SpritePtr unselectedPage;          // authored, optional
    engine::SpritePtr selectedPage;            // authored, optional
    engine::Transform* pageSelectionIcons = nullptr;  // authored, optional: one child per page

private:
    int _fastSwipeThresholdMaxLimit = 0;
    engine::ScrollRect* _scrollRectComponent = nullptr;
    engine::RectTransform* _scrollRectRect = nullptr;
    engine::RectTransform* _container = nullptr;
    bool _horizontal = true;
    int _pageCount = 0;

public:
    int _currentPage = 0;

private:
    bool _lerp = false;
    glm::vec2 _lerpTo{0.0f};
    std::vector<glm::vec2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0.0f;
    glm::vec2 _startPosition{0.0f};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Image*> _pageSelectionImages;

public:
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();

    // What the menu and the tests read back.
    const std::vector<glm::vec2>& pagePositions() const { return _pagePositions; }
    bool gliding() const { return _lerp; }
    bool horizontal() const { return _horizontal; }
    int pageCount() const { return _pageCount; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    int GetNearestPage() const;
    glm::vec2 ContentPosition() const;
    void SetContentPosition(glm::vec2 position);

    // A page asked for before the first frame laid the pages out, applied at set-up: the menu
    // may ask for its page before the pager has had its first frame.
    enum class Pending { None, Set, Lerp };
    Pending pending = Pending::None;
    // True when there are no pages to go to: before set-up the request is kept for it.
    bool NoPagesYet(Pending kind, int aPageIndex);
    int pendingPage = 0;
    bool setUp = false;
};
