/*
 * Puts a masked, sideways scroll view with four sample pages on a canvas over the backdrop, then
 * gives its parts to a SnapScroll on the same object. The arrows get no click handler here and the
 * pages all start at the centre, so spreading the pages and turning them is left to the pager. The
 * page count of four is repeated in the two name tables, both loops and the width of the dot row,
 * so these have to change together.
 */
#include "game/scenes/PagerScene.h"
#include <string>
#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/scenes/LevelUi.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/shop/SnapScroll.h"

using namespace engine;

namespace gamescenes {

void BuildPagerScene() {
    BuildBackdrop();
    Transform* canvas = AddCanvas("Canvas");
    AddText("title", canvas, "Swipe or use the arrows", 64, {0.5f, 1.0f}, {0, -180}, {1000, 120});

    // The viewport spans the canvas's width so one page is one screen across.
    Image* view = AddImage("Pager", canvas, "", {0.5f, 0.5f}, {0, 60}, {1080, 1000});
    view->color = {0.0f, 0.0f, 0.0f, 0.0f};
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // The pager glides the content after a throw; the scroll view's own inertia would pull against it.
    scroll->inertia = false;
    // The content is a line of no width down the middle of the viewport, stretched to its full
    // height. A page anchored at its centre therefore starts in the middle of the view.
    GameObject* contentGo = GameObject::Create("Content", view->transform());
    RectTransform* content = contentGo->AddComponent<RectTransform>();
    content->anchorMin = {0.5f, 0.0f};
    content->anchorMax = {0.5f, 1.0f};
    content->sizeDelta = {0.0f, 0.0f};
    scroll->content = content;

    const char* kinds[] = {"scraper", "brush", "hose", "scraper"};
    const char* names[] = {"Scrapers", "Brushes", "Hoses", "Scrapers again"};
    for (int i = 0; i < 4; ++i) {
        // Pages are laid out by the pager; each is a viewport-sized panel around its centre.
        Image* page = AddImage("page" + std::to_string(i + 1), contentGo->transform(), "art/ui/panel.png",
                               {0.5f, 0.5f}, {0, 0}, {860, 900});
        AddText("caption", page->transform(), names[i], 72, {0.5f, 1.0f}, {0, -110}, {760, 110})->color =
            {0.36f, 0.22f, 0.12f, 1.0f};
        for (int k = 0; k < 3; ++k) {
            // The tables are read by the same index: page 2 with k = 2 gives
            // "art/tools/brush_3.png". The last page repeats the scraper pictures.
            std::string picture = std::string("art/tools/") + kinds[i] + "_" + std::to_string(k + 1) + ".png";
            AddImage("tool" + std::to_string(k + 1), page->transform(), picture, {0.5f, 0.5f},
                     {-250.0f + 250.0f * k, -60.0f}, {220, 220})->raycastTarget = false;
        }
    }

    Button* prev = AddButton("prevButton", canvas, "art/ui/arrow.png", "", {0.0f, 0.5f}, {90, 60}, {140, 140});
    prev->transform()->localScale = {-1.0f, 1.0f, 1.0f};  // the arrow points right; mirrored for back
    Button* next = AddButton("nextButton", canvas, "art/ui/arrow.png", "", {1.0f, 0.5f}, {-90, 60}, {140, 140});

    GameObject* dots = GameObject::Create("pageSelectionIcons", canvas);
    Rect(dots, {0.5f, 0.5f}, {0, -560}, {4 * 110.0f, 100});
    // The centres fall at -165, -55, 55 and 165, symmetric about the middle, with 30 units between
    // dots 80 wide.
    for (int i = 0; i < 4; ++i)
        AddImage("dot" + std::to_string(i + 1), dots->transform(), "art/ui/step_pending.png", {0.5f, 0.5f},
                 {-165.0f + 110.0f * i, 0}, {80, 80})->raycastTarget = false;

    auto* pager = view->gameObject()->AddComponent<SnapScroll>();
    pager->prevButton = prev->gameObject();
    pager->nextButton = next->gameObject();
    pager->unselectedPage = SharedSprite("art/ui/step_pending.png");
    pager->selectedPage = SharedSprite("art/ui/step_current.png");
    pager->pageSelectionIcons = dots->transform();
}

}  // namespace gamescenes
