#include "game/scenes/LevelFlow.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "engine/fx/AnimationClip.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/cleaning/SimController.h"
#include "game/progression/BeforeAfter.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/LevelSelectBtnPrefab.h"
#include "game/progression/MenuManager.h"
#include "game/progression/NewItemUnlocked.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/shop/SnapScroll.h"
#include "game/state/Catalogs.h"
#include "game/ui/ReplacesPanel.h"

using namespace engine;

namespace gamescenes {

namespace {

// Gold for what pays: bright on the dark menu, a deep amber on the cream frames.
const glm::vec4 kGold{0.95f, 0.70f, 0.15f, 1.0f};
const glm::vec4 kAmber{0.47f, 0.27f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

// The dial's bands as the arrow's angle reads them, centre and label, from the left end round.
struct DialMark {
    // Measured from the positive x axis. The finish panel turns it into a place with cosine and
    // sine at radius 320, so 89.5 lands at about (2.8, 320), almost straight above the pivot.
    float degrees;
    const char* label;
};
// Each mark at the middle of the band its arrow angle pays (the right-hand x2 band runs to the
// arrow's farthest swing, as the left-hand one runs from its start), so the marks stand evenly.
constexpr DialMark kDial[] = {{45.0f, "x2"}, {63.0f, "x3"}, {76.5f, "x4"}, {89.5f, "x5"},
                              {103.0f, "x4"}, {116.5f, "x3"}, {134.5f, "x2"}};
// The dial picture's ring, in canvas units from the arrow's pivot: the marks on its middle.
constexpr glm::vec2 kDialSize{880.0f, 440.0f};
constexpr float kDialCentreFromBottom = 7.5f;
constexpr float kMarkRadius = 355.0f;
// The arrow sweeps across the whole dial and a little past its ends, where the value holds.
constexpr float kSwingFrom = 34.0f;
// The sweep covers 112 degrees around the upright 90: it starts 11 degrees before the first mark
// at 45 and ends 17 past the last at 129.
constexpr float kSwingTo = 146.0f;
constexpr float kSweepSeconds = 1.1f;

// Returns its argument so that an object can be switched off and stored in one expression.
// Children can still be added to it afterwards, as the unlock screen and the menu do.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}


// A picture's caption on a small plate across its top edge: the words read on the cream, never on
// the sky of the picture.
void CaptionTab(const std::string& name, Transform* picture, const std::string& words, glm::vec2 size) {
    Image* tab = AddImage("captionTab", picture, "art/ui/panel.png", kTop, {0, -size.y * 0.3f}, size);
    tab->raycastTarget = false;
    AddLabel(name, tab->transform(), words, 34, kMiddle, {0, 0}, size - glm::vec2(30.0f, 16.0f), kInk)->raycastTarget =
        false;
}

// Above the finish panel: the grave as it was (a small inset; a tap grows it) beside the clean,
// decorated grave, and the button that keeps a picture of it.
void BuildBeforeAfter(SimController* sim, Transform* finish) {
    auto* pictures = GameObject::Create("BeforeAfter")->AddComponent<BeforeAfter>();
    if (sim->graveObjs.size() > 1) {
        pictures->dirtyGraveGo = sim->graveObjs[0];
        pictures->cleanGraveGo = sim->graveObjs[1];
    }
    GameObject* group = GameObject::Create("beforeAfterGo", finish);
    Rect(group, kMiddle, {0, 0}, {1080, 1920});
    pictures->effects = {sim->stepCompleteParticles};
    Transform* g = group->transform();
    Image* after = AddImage("afterImg", g, "art/ui/popup_frame.png", kMiddle, {150, 640}, {400, 420});
    after->raycastTarget = false;
    pictures->afterImg = after;
    CaptionTab("afterText", after->transform(), "After", {210, 66});
    Button* inset = AddButton("beforeImg", g, "art/ui/popup_frame.png", "", kMiddle, {-260, 620}, {240, 270});
    inset->onClick.Bind(pictures, &BeforeAfter::OnClickInset);
    pictures->beforeImg = inset->gameObject()->GetComponent<Image>();
    CaptionTab("beforeText", inset->transform(), "Before", {190, 62});
    Button* keep = AddButton("keepBtnGo", g, "art/ui/button_wide.png", "Keep a picture", kMiddle, {-260, 440},
                             {340, 96});
    keep->onClick.Bind(pictures, &BeforeAfter::OnClickKeepPicture);
    pictures->keepBtnGo = keep->gameObject();

    // The inset enlarged, above every screen of the level (the settings and popups too): the
    // dimmed screen takes every touch and closes it, as the cross does.
    Transform* layer = AddCanvas("PictureCanvas", 20);
    Button* dim = AddButton("enlargedGo", layer, "", "", kMiddle, {0, 0}, {1080, 1920});
    dim->GetComponent<Image>()->rectTransform()->StretchToParent();
    dim->GetComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.72f};
    dim->onClick.Bind(pictures, &BeforeAfter::OnClickCloseEnlarged);
    pictures->enlargedGo = dim->gameObject();
    Image* frame = AddImage("enlargedFrame", dim->transform(), "art/ui/popup_frame.png", kMiddle, {0, 0}, {920, 1180});
    AddLabel("beforeText", frame->transform(), "Before", 56, kTop, {0, -85}, {600, 80}, kInk);
    pictures->enlargedImg = AddImage("enlargedImg", frame->transform(), "", kMiddle, {0, -50}, {780, 940});
    pictures->enlargedImg->raycastTarget = false;
    AddButton("closeBtn", frame->transform(), "art/ui/close.png", "", {1.0f, 1.0f}, {-100, -95}, {110, 110})
        ->onClick.Bind(pictures, &BeforeAfter::OnClickCloseEnlarged);
    pictures->enlargedGo->SetActive(false);
}

LevelController* BuildFinishPanel(SimController* sim, Transform* finish) {
    auto* controller = GameObject::Create("LevelController")->AddComponent<LevelController>();
    Image* panel = AddImage("finishGo", finish, "art/ui/popup_frame.png", kMiddle, {0, -200}, {980, 1180});
    sim->finishGo = panel->gameObject();
    controller->finishGo = panel->gameObject();
    Transform* p = panel->transform();
    AddFrameTitle(p, "The grave is clean!", 64, {0, -110}, {900, 100}, kInk);
    Text* paid = AddLabel("finishBtnGo", p, "+" + std::to_string(LevelController::kLevelKarma) + " karma", 52, kTop,
                       {0, -210}, {700, 80}, kAmber);
    controller->finishBtnGo = paid->gameObject();

    // The dial: the multiplier marks on an arc, the arrow swinging over them from its pivot.
    GameObject* dial = GameObject::Create("dial", p);
    Rect(dial, kTop, {0, -760}, {10, 10});
    Image* face = AddImage("dialFace", dial->transform(), "art/ui/dial.png", kMiddle, {0, 0}, kDialSize);
    face->rectTransform()->pivot = {0.5f, kDialCentreFromBottom / kDialSize.y};
    face->raycastTarget = false;
    for (size_t i = 0; i < std::size(kDial); ++i) {
        const float a = glm::radians(kDial[i].degrees);
        const bool top = std::string(kDial[i].label) == "x5";
        Text* mark = AddLabel("mark" + std::to_string(i), dial->transform(), kDial[i].label, top ? 46 : 40, kMiddle,
                              {std::cos(a) * kMarkRadius, std::sin(a) * kMarkRadius}, {76, 60}, kInk);
        mark->transform()->localScale = glm::vec3(1.0f);
    }
    Image* arrow = AddImage("multiplierArrow", dial->transform(), "art/ui/arrow.png", kMiddle, {0, 0}, {320, 124});
    arrow->raycastTarget = false;
    auto* arrowRect = arrow->gameObject()->GetComponent<RectTransform>();
    arrowRect->pivot = {0.08f, 0.5f};
    auto* swing = arrow->gameObject()->AddComponent<Animator>();
    swing->AddClip(AnimationClip::Swing("swing", kSwingFrom, kSwingTo, kSweepSeconds));
    swing->defaultClip = "swing";
    controller->multiAnim = swing;
    controller->multiplierArrow = arrowRect;
    controller->multiplierText = AddLabel("multiplierText", p, "Spin for more karma", 40, kTop, {0, -275}, {800, 60}, kInk);
    controller->mulKarmaRewardText = AddLabel("mulKarmaRewardText", dial->transform(), "200", 48, kMiddle, {0, -34},
                                           {300, 60}, kAmber);

    // The offer: watch a video for the karma the arrow shows.
    Button* reward = AddButton("mulitiplierKarmaBtnGo", p, "art/ui/button_wide_video.png", "", kBottom, {0, 280},
                               {620, 150});
    controller->multiplierKarmaText = AddLabel("multiplierKarmaText", reward->transform(), "200", 56, kMiddle, {0, 0},
                                            {400, 110}, kButtonInk);
    MarkAsVideo(reward, {620, 150}, controller->multiplierKarmaText);
    reward->onClick.Bind(controller, &LevelController::OnClickRewardCoins);
    controller->mulitiplierKarmaBtnGo = {reward->gameObject()};

    Button* cont = AddButton("continueBtnGo", p, "art/ui/button_wide.png", "Continue", kBottom, {0, 120}, {520, 140});
    cont->onClick.Bind(controller, &LevelController::Finish);
    controller->continueBtnGo = Hidden(cont->gameObject());

    controller->loadingGo = Hidden(GameObject::Create("loadingGo", finish));
    BuildBeforeAfter(sim, finish);
    return controller;
}

NewItemUnlocked* BuildUnlockScreen(Transform* finish, GameObject* finishPanel, const Catalogs& c) {
    auto* unlock = GameObject::Create("NewItemUnlocked")->AddComponent<NewItemUnlocked>();
    unlock->scrapeScriptable = &c.scrape;
    unlock->brushScriptable = &c.brush;
    unlock->waterScriptable = &c.water;
    unlock->flowersScriptable = &c.flowers;
    unlock->candlesScriptable = &c.candles;
    Image* panel = AddImage("UnlockGo", finish, "art/ui/popup_frame.png", kMiddle, {0, -100}, {960, 1000});
    panel->gameObject()->AddComponent<ReplacesPanel>()->replaced = engine::Ref<GameObject>(finishPanel);
    unlock->UnlockGo = Hidden(panel->gameObject());
    Transform* p = panel->transform();
    unlock->itemTypeText = AddFrameTitle(p, "", 60, {0, -120}, {860, 100}, kInk, "itemTypeText");
    unlock->itemImg = AddImage("itemImg", p, "", kMiddle, {0, 60}, {360, 360});
    unlock->itemImg->preserveAspect = true;
    for (const char* picture : {"art/flowers/flower_1.png", "art/candles/candle_1.png", "art/special/angel.png"}) {
        Image* feature = AddImage("unlockGo", p, picture, kMiddle, {0, 60}, {380, 380});
        feature->preserveAspect = true;
        unlock->unlockGos.push_back(Hidden(feature->gameObject()));
    }
    Button* take = AddButton("videoGo", p, "art/ui/button_wide_video.png", "Take it", kBottom, {0, 300}, {560, 160});
    MarkAsVideo(take, {560, 160});
    take->onClick.Bind(unlock, &NewItemUnlocked::GetItem);
    unlock->videoGo = take->gameObject();
    Button* lose = AddButton("loseItGo", p, "art/ui/button_wide.png", "Continue", kBottom, {0, 120}, {520, 140});
    lose->onClick.Bind(unlock, &NewItemUnlocked::OnClickContinue);
    unlock->loseItGo = lose->gameObject();
    return unlock;
}

BonusBarManager* BuildBonusBar(Transform* finish, GameObject* finishPanel, const Catalogs& c) {
    auto* bar = GameObject::Create("BonusBarManager")->AddComponent<BonusBarManager>();
    Image* screen = AddImage("bonusScreenGo", finish, "art/ui/popup_frame.png", kMiddle, {0, -100}, {960, 1000});
    screen->gameObject()->AddComponent<ReplacesPanel>()->replaced = engine::Ref<GameObject>(finishPanel);
    bar->bonusScreenGo = Hidden(screen->gameObject());
    Transform* p = screen->transform();
    AddFrameTitle(p, "Bonus grave", 60, {0, -110}, {860, 100}, kInk);
    // The special level the bar leads to, as a dusky teaser of its picture over a soft shadow: the
    // grave reads in it, its colours wait for the full bar.
    Image* grey = AddImage("silloutteGrey", p, "", kMiddle, {12, 138}, {380, 380});
    grey->color = {0.0f, 0.0f, 0.0f, 0.30f};
    grey->preserveAspect = true;
    Image* black = AddImage("silloutteBlack", p, "", kMiddle, {0, 150}, {380, 380});
    black->color = {0.42f, 0.38f, 0.52f, 1.0f};
    black->preserveAspect = true;
    bar->silloutteImgs = {black, grey};
    for (const LevelData& level : c.levels.bonusLevels) {
        bar->blackSprites.push_back(level.unlockedSprite.sprite);
        bar->greySprites.push_back(level.unlockedSprite.sprite);
    }
    Image* back = AddImage("barBack", p, "art/ui/progress_back.png", kMiddle, {0, -110}, {800, 90});
    bar->fillImg = AddImage("fillImg", back->transform(), "art/ui/progress_fill.png", kMiddle, {0, 0}, {780, 70});
    bar->fillImg->type = Image::Type::Filled;
    bar->fillImg->fillMethod = Image::FillMethod::Horizontal;
    bar->fillImg->SetFillAmount(0.0f);
    // Below the bar, on the frame's cream: on the bar it would sit on dark brown and green at once.
    bar->fillText = AddLabel("fillText", back->transform(), "00%", 48, kMiddle, {0, -90}, {300, 70}, kInk);
    bar->scaleAnim = back->gameObject()->AddComponent<Animator>();
    bar->scaleAnim->AddClip(AnimationClip::Pop("bonus", 0.4f, 1.15f));

    // One row of buttons under the figure: "Continue" alone, or "Later" beside the video offer.
    Button* cont = AddButton("continueGo", p, "art/ui/button_wide.png", "Continue", kBottom, {0, 120}, {520, 140});
    cont->onClick.Bind(bar, &BonusBarManager::OnClickClose);
    bar->continueGo = Hidden(cont->gameObject());
    Button* video = AddButton("videoGo", p, "art/ui/button_wide_video.png", "Play it now", kBottom, {150, 120},
                              {520, 140});
    MarkAsVideo(video, {520, 140});
    video->onClick.Bind(bar, &BonusBarManager::OnClickVideo);
    bar->videoGo = Hidden(video->gameObject());
    Button* later = AddButton("laterGo", p, "art/ui/button_wide_grey.png", "Later", kBottom, {-290, 120}, {240, 130});
    later->onClick.Bind(bar, &BonusBarManager::OnClickClose);
    bar->laterGo = Hidden(later->gameObject());
    return bar;
}

// One level button: the six state objects over each other, the tap on the button itself.
LevelSelectBtnPrefab* LevelButton(const std::string& name, Transform* parent, glm::vec2 position, const std::string& title,
                                  bool special) {
    const glm::vec2 size{special ? 420.0f : 380.0f, special ? 250.0f : 380.0f};
    // The picture's frame: its window starts about this far in from every edge.
    const float inset = 0.08f * std::min(size.x, size.y);
    Button* button = AddButton(name, parent, "", "", kMiddle, position, size);
    button->targetGraphic = nullptr;
    button->gameObject()->GetComponent<Image>()->color = {0, 0, 0, 0};
    auto* b = button->gameObject()->AddComponent<LevelSelectBtnPrefab>();
    button->onClick.Bind(b, &LevelSelectBtnPrefab::OnClickLevel);
    Transform* t = button->transform();
    auto state = [&](const std::string& stateName, const std::string& picture, const std::string& badge,
                     Image** img) -> GameObject* {
        Image* face = AddImage(stateName, t, picture, kMiddle, {0, 0}, size);
        if (img) *img = face;
        // On a dark band across the picture's foot: the words read on any grave's picture. The
        // band lies inside the picture's window, above its rounded lower corners, so no square
        // corner pokes out past the frame.
        Image* band = AddImage("titleBand", face->transform(), "", kBottom, {0, 2.0f * inset + 31.0f},
                               {size.x - 2.0f * inset, 72});
        band->color = {0.0f, 0.0f, 0.0f, 0.70f};
        band->raycastTarget = false;
        AddLabel("title", face->transform(), title, special ? 40 : 46, kBottom, {0, 2.0f * inset + 31.0f},
                 {size.x - 2.0f * inset - 10.0f, 62}, kWhite);
        // A cleaned normal level shows its own grave, so its check mark sits in the corner clear of it.
        const bool corner = !special && stateName == "cleanedGo";
        if (!badge.empty())
            AddImage("badge", face->transform(), badge, corner ? glm::vec2{1.0f, 1.0f} : kMiddle,
                     corner ? glm::vec2{-62, -62} : glm::vec2{0, 30}, corner ? glm::vec2{96, 96} : glm::vec2{110, 110})
                ->raycastTarget = false;
        return Hidden(face->gameObject());
    };
    if (special) {
        b->spLockedGo = state("spLockedGo", "art/levels/level_locked.png", "art/ui/lock.png", &b->spLockedImg);
        b->spGo = state("spGo", "art/levels/level_special.png", "art/ui/video.png", nullptr);
        b->spCleanedGo = state("spCleanedGo", "art/levels/level_special.png", "art/ui/check.png", &b->spCleanedImg);
        // The videos watched, on a dark tag inside the picture's window at its top right corner.
        const glm::vec2 tag{-inset - 72.0f, -inset - 40.0f};
        Image* countBack = AddImage("videoCountBack", t, "", {1.0f, 1.0f}, tag, {124, 52});
        countBack->color = {0.0f, 0.0f, 0.0f, 0.62f};
        countBack->raycastTarget = false;
        b->videoCountText = AddLabel("videoCountText", t, "0/ 2", 36, {1.0f, 1.0f}, tag, {124, 52}, kWhite);
    } else {
        b->lockedGo = state("lockedGo", "art/levels/level_locked.png", "art/ui/lock.png", &b->lockedImg);
        b->unlockedGo = state("unlockedGo", "art/levels/level_normal.png", "", &b->unlockedImg);
        b->cleanedGo = state("cleanedGo", "art/levels/level_normal.png", "art/ui/check.png", &b->cleanedImg);
    }
    return b;
}

}  // namespace

MenuManager* BuildMenu(const Catalogs& c, GameObject* controllerGo, GameObject* settingsGo) {
    auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    menu->levelsScriptable = &c.levels;
    menu->minigameSceneField = c.minigameScene;
    menu->controllerGo = controllerGo;
    menu->settingsGo = settingsGo;
    Transform* canvas = AddCanvas("MenuCanvas", 5);
    Image* panel = AddImage("menuGo", canvas, "", kMiddle, {0, 0}, {1080, 1920});
    panel->gameObject()->GetComponent<RectTransform>()->StretchToParent();
    panel->color = {0.12f, 0.15f, 0.20f, 0.96f};
    menu->menuGo = Hidden(panel->gameObject());
    Transform* p = panel->transform();
    AddLabel("title", p, "Choose a grave", 72, kTop, {0, -230}, {900, 110}, kWhite);
    Text* banner = AddLabel("allCleanedGo", p, "Every grave is cared for", 56, kTop, {0, -340}, {1000, 90}, kGold);
    menu->allCleanedGo = Hidden(banner->gameObject());
    Button* back = AddButton("backBtnGo", p, "art/ui/close.png", "", {1.0f, 1.0f}, {-90, -230}, {110, 110});
    back->onClick.Bind(menu, &MenuManager::CloseMenu);
    menu->backBtnGo = Hidden(back->gameObject());

    // The pages, laid out one viewport apart by the pager: four normal graves each, with the two
    // special graves they lead to.
    Image* view = AddImage("viewport", p, "", kMiddle, {0, -60}, {1080, 1300});
    view->color = {0, 0, 0, 0};
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->inertia = false;  // the pager glides after a throw
    GameObject* contentGo = GameObject::Create("content", view->transform());
    auto* content = contentGo->AddComponent<RectTransform>();
    content->anchorMin = {0.5f, 0.0f};
    content->anchorMax = {0.5f, 1.0f};
    content->sizeDelta = {0.0f, 0.0f};
    scroll->content = content;
    const int perPage = MenuManager::kButtonsPerPage;
    const int pages = std::max<int>(1, (static_cast<int>(c.levels.normalLevels.size()) + perPage - 1) / perPage);
    std::vector<Transform*> pageRoots;
    for (int pg = 0; pg < pages; ++pg) {
        GameObject* page = GameObject::Create("page" + std::to_string(pg + 1), contentGo->transform());
        Rect(page, kMiddle, {0, 0}, {1080, 1300});
        pageRoots.push_back(page->transform());
    }
    // A page without special graves centres its rows in the page, so a short last page is not
    // half empty at the bottom.
    const size_t normals = c.levels.normalLevels.size();
    auto hasSpecials = [&](size_t page) {
        for (size_t i = 0; i < c.levels.bonusLevels.size(); ++i)
            if (std::min(i / 2, pageRoots.size() - 1) == page) return true;
        return false;
    };
    for (size_t i = 0; i < normals; ++i) {
        const int slot = static_cast<int>(i) % perPage;
        const size_t page = i / static_cast<size_t>(perPage);
        const size_t onPage = std::min<size_t>(static_cast<size_t>(perPage), normals - page * static_cast<size_t>(perPage));
        const float rowY = hasSpecials(page) ? (slot < 2 ? 420.0f : 20.0f)
                           : onPage > 2      ? (slot < 2 ? 220.0f : -180.0f)
                                             : 20.0f;
        const glm::vec2 at{slot % 2 == 0 ? -190.0f : 190.0f, rowY};
        LevelSelectBtnPrefab* b = LevelButton("levelBtn" + std::to_string(i + 1), pageRoots[i / static_cast<size_t>(perPage)],
                                              at, "Level " + std::to_string(i + 1), false);
        // The next level shows its own grave too, as the cleaned ones do.
        if (b->unlockedImg && c.levels.normalLevels[i].unlockedSprite.sprite)
            b->unlockedImg->sprite = c.levels.normalLevels[i].unlockedSprite.sprite;
        menu->normalLevelBtns.push_back(b);
    }
    for (size_t i = 0; i < c.levels.bonusLevels.size(); ++i) {
        // Special level i is offered after level 2i + 2: on that level's page (the last page past them).
        const size_t pg = std::min(i / 2, pageRoots.size() - 1);
        const glm::vec2 at{i % 2 == 0 ? -230.0f : 230.0f, -400.0f};
        menu->spLevelBtns.push_back(
            LevelButton("specialBtn" + std::to_string(i + 1), pageRoots[pg], at, c.levels.bonusLevels[i].levName, true));
    }
    Button* prev = AddButton("prevButton", p, "art/ui/arrow.png", "", kBottom, {-380, 270}, {130, 130});
    prev->transform()->localScale = {-1.0f, 1.0f, 1.0f};  // the arrow points right; mirrored for back
    Button* next = AddButton("nextButton", p, "art/ui/arrow.png", "", kBottom, {380, 270}, {130, 130});
    GameObject* dots = GameObject::Create("pageSelectionIcons", p);
    Rect(dots, kBottom, {0, 270}, {pages * 70.0f, 70});
    for (int i = 0; i < pages; ++i)
        AddImage("dot" + std::to_string(i + 1), dots->transform(), "art/ui/step_pending.png", kMiddle,
                 {(i - (pages - 1) * 0.5f) * 70.0f, 0}, {54, 54})->raycastTarget = false;
    auto* pager = view->gameObject()->AddComponent<SnapScroll>();
    pager->prevButton = prev->gameObject();
    pager->nextButton = next->gameObject();
    pager->unselectedPage = SharedSprite("art/ui/step_pending.png");
    pager->selectedPage = SharedSprite("art/ui/step_current.png");
    pager->pageSelectionIcons = dots->transform();
    menu->snapScroll = pager;
    return menu;
}

void BuildLevelFlow(SimController* sim, GameObject* settingsGo) {
    const std::shared_ptr<const Catalogs> catalogs = SharedCatalogs();
    Transform* finish = sim->canvasGos.size() > 1 ? sim->canvasGos[1]->transform() : nullptr;
    Transform* canvas = finish ? finish->parent() : nullptr;
    LevelController* controller = BuildFinishPanel(sim, finish);
    if (canvas) {
        // On a plate like the karma counter's, so it reads over any sky and over the tool at rest.
        Image* plate = AddImage("levelTextPlate", canvas, "art/ui/panel.png", kTop, {50, -105}, {300, 100});
        plate->raycastTarget = false;
        controller->levelText = AddLabel("levelText", canvas, "", 56, kTop, {50, -105}, {560, 90}, kInk);
        controller->disableOnFinishGos = {controller->levelText->gameObject(), plate->gameObject()};
    }
    controller->newItemUnlocked = BuildUnlockScreen(finish, controller->finishGo, *catalogs);
    BuildBonusBar(finish, controller->finishGo, *catalogs);
    BuildMenu(*catalogs, canvas ? canvas->gameObject() : nullptr, settingsGo);
}

}  // namespace gamescenes
