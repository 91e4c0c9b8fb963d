#include "game/scenes/DecorationScreens.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/cleaning/CandleFlicker.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/DeleteItem.h"
#include "game/cleaning/DragDropCandle.h"
#include "game/cleaning/DragDropFlower.h"
#include "game/cleaning/DragTutorial.h"
#include "game/cleaning/SimController.h"
#include "game/cleaning/SpecialItemUI.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/shop/CandleSelect.h"
#include "game/shop/CandleSelectionPrefab.h"
#include "game/shop/CandlesManager.h"
#include "game/shop/FlowerSelect.h"
#include "game/shop/FlowerSelectionPrefab.h"
#include "game/shop/FlowersManager.h"
#include "game/shop/SpecialItemSelect.h"

using namespace engine;

namespace gamescenes {

namespace {

const glm::vec4 kFrame{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kHighlight{1.0f, 0.85f, 0.35f, 1.0f};
// The decoration strip: its height and the width of one entry's cell ("Unlocks at" at the
// smallest readable size is about 190 units wide).
constexpr float kStripHeight = 260.0f;
constexpr float kStripCell = 210.0f;

// Lays its children out in one row from the left and makes itself as wide as the row, as the
// list's authored layout would; the scroll view around it slides the row sideways.
class RowLayout : public Behaviour {
public:
    // Four entries in view at a time, each caption's two lines under its own circle.
    float spacing = kStripCell;
    // The strip's picture is stretched wide, so its rounded ends take about 100 units: the first
    // entry and its caption start inside them.
    float padding = 100.0f;
    float rise = 56.0f;  // room below each entry for its price and caption
    // Runs each frame instead of once, so entries added or removed after the scene is built are
    // placed without anyone notifying the row. With three entries the centres land at 84, 224 and
    // 364, and the row becomes 2 * 14 + 3 * 140 = 448 wide.
    void LateUpdate() override {
        const int n = transform()->childCount();
        for (int i = 0; i < n; ++i)
            if (auto* rect = transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>()) {
                // Entries are created anchored to the middle of their parent. Re-anchoring them to
                // the left edge makes the position below count from the row's start; otherwise it
                // would shift as the row's width changes.
                rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
                rect->anchoredPosition = {padding + spacing * (static_cast<float>(i) + 0.5f), rise};
            }
        // Just the width is written, so the height given at creation stays. The count includes
        // children without a RectTransform: such a child is not moved but still takes up a slot.
        if (auto* own = GetComponent<RectTransform>()) own->sizeDelta.x = 2.0f * padding + spacing * static_cast<float>(n);
    }
};

// Stretching the node over its parent lets children anchored to top, bottom or middle resolve
// against the full play area, as if they were placed directly in it.
GameObject* Group(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
}

// Raycasts are off so that the words never take a press meant for a button, or a drag meant for
// the scene, behind them.
Text* Label(const std::string& name, Transform* parent, const std::string& words, int size, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 box) {
    Text* text = AddText(name, parent, words, size, anchor, position, box);
    text->color = kInk;
    text->raycastTarget = false;
    return text;
}

// A soft warm disc for the candle flames.
SpritePtr FlameGlow() {
    const int n = 64;
    // The texture starts fully transparent but already in the flame's colour, and the loop changes
    // alpha alone. Blending between neighbouring pixels at the rim therefore stays warm instead of
    // picking up a dark fringe.
    auto texture = std::make_shared<Texture>(n, n, Rgba{255, 190, 90, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to the range -1 to 1: column 0 gives about -0.98 and column 63
            // about 0.98, so the disc is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The clamp keeps the corners, where the distance exceeds 1, at zero. Squaring below
            // makes the falloff soft: halfway out a is 0.5 and the alpha 50, while the innermost
            // pixels reach about 191.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            texture->At(x, y).a = static_cast<uint8_t>(std::lround(a * a * 200.0f));
        }
    texture->name = "candle glow";
    return Sprite::Create(texture, {0.5f, 0.5f}, static_cast<float>(n));
}

// The template of a decoration the player drags: its picture (set by the step controller), a
// collider the finger finds, and the close button in its top right corner, nearer the camera so
// the finger finds the button first.
template <class Drag>
Prefab DecorationTemplate(const std::string& name, const DecorationDef& def, float pictureHeight, bool flame) {
    // Brings the picture to def.size units tall whatever its own height: a picture 2.56 high with
    // a size of 0.64 gets a scale of 0.25. The lower bound keeps a zero height from dividing by
    // zero.
    const float scale = def.size / std::max(pictureHeight, 0.01f);
    const DragArea area{def.areaMin, def.areaMax};
    // Sprites are fetched here, outside the closure, so all copies spawned from this template
    // share them. The closure captures them by value and keeps them alive; it must not capture def
    // by reference, since it runs after this call has returned.
    SpritePtr close = SharedSprite("art/ui/close.png");
    SpritePtr glow = flame ? FlameGlow() : nullptr;
    return Prefab{name, [=](Transform* parent) {
                      GameObject* go = GameObject::Create(name, parent);
                      // The scale sits on the root, so the sizes and offsets of the collider,
                      // close button and flame below are in the picture's own unscaled units and
                      // shrink or grow with it.
                      go->transform()->localScale = glm::vec3(scale);
                      auto* sprite = go->AddComponent<SpriteRenderer>();
                      auto* box = go->AddComponent<BoxCollider>();
                      box->size = {pictureHeight * 0.8f, pictureHeight, 0.1f};
                      auto* drag = go->AddComponent<Drag>();
                      drag->dragArea = area;
                      GameObject* closeGo = GameObject::Create("closeGo", go->transform());
                      closeGo->transform()->localPosition = {pictureHeight * 0.36f, pictureHeight * 0.4f, -0.3f};
                      // Keeps the button at 0.4 of the picture's height for any picture. For a
                      // height of 2.56 the scale is 0.8, and the 1.28 wide collider below becomes
                      // 1.024, which is 0.4 * 2.56.
                      closeGo->transform()->localScale = glm::vec3(0.4f * pictureHeight / 1.28f);
                      auto* closeSprite = closeGo->AddComponent<SpriteRenderer>();
                      closeSprite->sprite = close;
                      closeSprite->sortingOrder = 900;  // over every decoration
                      closeGo->AddComponent<BoxCollider>()->size = {1.28f, 1.28f, 0.1f};
                      // The button refers to the root of the decoration, not to itself, and the
                      // drag component in turn gets the button. Both links are made per copy, so
                      // one decoration's button never points at another.
                      closeGo->AddComponent<DeleteItem>()->itemGo = go;
                      drag->closeGo = closeGo;
                      if (glow) {
                          // The wick of the candle pictures sits a little above their middle.
                          GameObject* flameGo = GameObject::Create("flame", go->transform());
                          // The small negative depth puts the glow just in front of the candle
                          // picture, on the camera's side, while still well behind the close
                          // button at -0.3.
                          flameGo->transform()->localPosition = {0.0f, pictureHeight * 0.14f, -0.01f};
                          auto* light = flameGo->AddComponent<SpriteRenderer>();
                          light->sprite = glow;
                          auto* flicker = flameGo->AddComponent<CandleFlicker>();
                          flicker->glow = light;
                          flicker->candle = sprite;
                          flicker->baseScale = pictureHeight * 0.35f;
                      }
                      return go;
                  }};
}

// The spots of one kind: plain scene nodes, hidden from the level start; nothing is drawn there.
std::vector<Transform*> Spots(const std::string& name, const std::vector<glm::vec3>& spots) {
    std::vector<Transform*> out;
    // The root has no parent and is left at its default place, so the authored spots serve
    // directly as world positions. The returned list keeps the order of the input: entry i is
    // spots[i], and callers rely on that index.
    GameObject* root = GameObject::Create(name);
    for (size_t i = 0; i < spots.size(); ++i) {
        GameObject* spot = GameObject::Create("spot" + std::to_string(i), root->transform());
        spot->transform()->localPosition = spots[i];
        out.push_back(spot->transform());
    }
    return out;
}

// One entry of a decoration list: the picture to select, the price overlay with its buy button,
// the unlock caption and the lock.
template <class Entry>
Prefab EntryTemplate(const std::string& name, Image* Entry::*img, void (Entry::*select)()) {
    return Prefab{name, [=](Transform* parent) {
                      Image* frame = AddImage(name, parent, "art/ui/button_round.png", kMiddle, {0, 30}, {112, 112});
                      auto* entry = frame->gameObject()->AddComponent<Entry>();
                      Button* pick = frame->gameObject()->AddComponent<Button>();
                      ReachFingertip(frame, {112, 112});
                      pick->onClick.Bind(entry, select);
                      Image* picture = AddImage("img", frame->transform(), "", kMiddle, {0, 6}, {96, 96});
                      picture->raycastTarget = false;
                      entry->*img = picture;
                      // The price hangs on the circle's foot; its touch area reaches down over the
                      // caption, never up over the picture that picks the decoration.
                      Button* buy = AddButton("costGo", frame->transform(), "art/ui/button_wide.png", "", kBottom,
                                              {0, -4}, {150, 54});
                      buy->GetComponent<Image>()->touchPadding = {0.0f, kFingertip - 54.0f, 0.0f, 0.0f};
                      buy->onClick.Bind(entry, &Entry::OnBuy);
                      entry->costGo = buy->gameObject();
                      entry->requiredKarmaText = AddText("requiredKarmaText", buy->transform(), "", 34, kMiddle, {0, 0},
                                                         {140, 50});
                      entry->requiredKarmaText->color = kButtonInk;
                      // Two lines under the price, centred under the circle, clear of the strip's lower edge.
                      entry->unlockText = AddText("unlockText", frame->transform(), "", 32, kBottom, {0, -71},
                                                  {kStripCell - 10.0f, 76}, false);
                      entry->unlockText->color = kInk;
                      Image* lock = AddImage("lockGo", frame->transform(), "art/ui/lock.png", kMiddle, {0, 0}, {70, 70});
                      entry->lockGo = lock->gameObject();
                      return frame->gameObject();
                  }};
}

// Handles to the parts of the three choices. The two lists run in parallel: index 0 is the default
// choice, 1 the karma one and 2 the video one.
struct ScreenParts {
    std::vector<Image*> frames;
    std::vector<Image*> pictures;
    GameObject* buyGo = nullptr;
    Text* costText = nullptr;
    GameObject* videoGo = nullptr;
};

// The three choices of a decoration screen: default, karma and video, left to right.
template <class Screen>
ScreenParts ThreeChoices(Screen* screen, Transform* panel) {
    ScreenParts parts;
    static const char* kNames[3] = {"defaultBtn", "buyBtn", "videoBtn"};
    void (Screen::*handlers[3])() = {&Screen::OnClickDefault, &Screen::OnClickBuy, &Screen::OnClickVideo};
    for (int i = 0; i < 3; ++i) {
        Button* choice = AddButton(kNames[i], panel, "art/ui/button_round.png", "", kMiddle,
                                   {(i - 1) * 300.0f, 30.0f}, {210, 210});
        choice->onClick.Bind(screen, handlers[i]);
        parts.frames.push_back(choice->GetComponent<Image>());
        Image* picture = AddImage("itemImg", choice->transform(), "", kMiddle, {0, 8}, {185, 185});
        picture->raycastTarget = false;
        parts.pictures.push_back(picture);
    }
    Image* price = AddImage("buyGo", parts.frames[1]->transform(), "art/ui/button_wide.png", kBottom, {0, -10},
                            {200, 64});
    price->raycastTarget = false;
    AddImage("coin", price->transform(), "art/ui/karma_coin.png", {0.0f, 0.5f}, {34, 0}, {48, 48})->raycastTarget = false;
    parts.costText = AddText("costText", price->transform(), "", 36, kMiddle, {22, 0}, {130, 56});
    parts.costText->color = kButtonInk;
    parts.buyGo = price->gameObject();
    Image* video = AddImage("videoGo", parts.frames[2]->transform(), "art/ui/video.png", {1.0f, 1.0f}, {-30, -30},
                            {80, 80});
    video->raycastTarget = false;
    parts.videoGo = video->gameObject();
    return parts;
}

// The two halves of a step. They are siblings under the play node, so either can be switched on or
// off without affecting the other.
struct StepObjects {
    GameObject* stepGo = nullptr;
    GameObject* stepUiGo = nullptr;
};

template <class Screen, class Manager>
Screen* DecorationScreen(SimController* sim, StepObjects& out, Transform* play, int step, const std::string& kind,
                         const std::string& plural, int tutorialLevel, void (SimController::*choose)(int),
                         void (SimController::*confirm)()) {
    out.stepGo = Group(kind + "Step" + std::to_string(step), play);
    out.stepUiGo = Group(kind + "StepUi" + std::to_string(step), play);
    // Until the first pick: how the step goes, on the level where the kind first appears.
    GameObject* hintGo = GameObject::Create("dragTutorial", out.stepGo->transform());
    hintGo->AddComponent<RectTransform>()->StretchToParent();
    auto* hint = hintGo->AddComponent<DragTutorial>();
    hint->level = tutorialLevel;
    Image* hintPanel = AddImage("tutorial", hintGo->transform(), "art/ui/popup_frame.png", kTop, {0, -700}, {900, 180});
    hintPanel->raycastTarget = false;  // a hint: the finger reaches the grave through it
    Label("text", hintPanel->transform(), "Pick " + plural + ", drag them onto the grave, then press Done", 40, kMiddle,
          {0, 0}, {760, 150});
    hint->tutorial = hintPanel->gameObject();

    // The three choices are the step's selection screen: the step controller closes them with the
    // first pick. The screen itself, the go-on and confirm controls and the list strip stay for the
    // whole step, so a player can still change the decoration or confirm. Both lie in the same band.
    Image* choices = AddImage(kind + "Choices", out.stepGo->transform(), "art/ui/panel.png", kBottom, {0, 405}, {1040, 470});
    GameObject* screenGo = GameObject::Create(kind + "Select", out.stepUiGo->transform());
    Rect(screenGo, kBottom, {0, 405}, {1040, 470});
    Transform* panel = screenGo->transform();
    auto* screen = screenGo->AddComponent<Screen>();
    // Below the panel's top edge, which is drawn thick at this width.
    Label("title", choices->transform(), "Choose " + plural + " for the grave", 40, kTop, {0, -62}, {900, 60});
    ScreenParts parts = ThreeChoices(screen, choices->transform());
    screen->selectImgs = parts.frames;
    screen->selectColors = {kFrame, kHighlight};
    screen->itemImgs = parts.pictures;
    screen->buyGo = parts.buyGo;
    screen->costText = parts.costText;
    screen->videoGo = parts.videoGo;
    Button* none = AddButton("noneBtn", panel, "art/ui/button_wide_grey.png", "No " + plural, kBottom,
                             {-250, 62}, {400, 96});
    Ref<SimController> ref(sim);
    none->onClick.Bind([ref, choose] {
        if (SimController* s = ref.Get()) (s->*choose)(0);
    });
    Button* done = AddButton("doneBtn", panel, "art/ui/button_wide.png", "Done", kBottom, {250, 62},
                             {400, 96});
    done->onClick.Bind(sim, confirm);

    // The list of every catalogue item, above the grave where the progress bar was.
    // Between the step indicator and the top of the grave, clear of both.
    Image* strip = AddImage(kind + "List", out.stepUiGo->transform(), "art/ui/panel.png", kTop, {0, -465},
                            {1040, kStripHeight});
    // The entries pass under the strip's rounded ends, not over them.
    strip->gameObject()->AddComponent<RectMask2D>()->padding = {100.0f, 14.0f, 100.0f, 14.0f};
    auto* scroll = strip->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->viewport = strip->rectTransform();
    GameObject* container = GameObject::Create("container", strip->transform());
    RectTransform* row = Rect(container, {0.0f, 0.5f}, {0, 0}, {1000, kStripHeight});
    row->pivot = {0.0f, 0.5f};
    scroll->content = row;
    container->AddComponent<RowLayout>();
    auto* manager = strip->gameObject()->AddComponent<Manager>();
    (void)manager;
    return screen;
}

void BuildSpecialStep(StepObjects& out, Transform* play, int step, const DecorationDef& def,
                      const SpecialItemScriptable& items) {
    out.stepGo = Group("specialStep" + std::to_string(step), play);
    out.stepUiGo = Group("specialStepUi" + std::to_string(step), play);
    out.stepUiGo->AddComponent<SpecialItemUI>();
    auto* select = out.stepGo->AddComponent<SpecialItemSelect>();
    select->specialItemScriptable = &items;
    select->spIndex = def.spIndex;

    Image* panel = AddImage("specialItemSelect", out.stepGo->transform(), "art/ui/panel.png", kBottom, {0, 405},
                            {1040, 470});
    select->spUIGo = panel->gameObject();
    select->objsToDisable = {panel->gameObject()};
    Label("title", panel->transform(), "A keepsake for the grave", 40, kTop, {0, -62}, {900, 60});
    for (int i = 0; i < 2; ++i) {
        Image* frame = AddImage(i == 0 ? "normal" : "premium", panel->transform(), "art/ui/button_round.png", kMiddle,
                                {(i == 0 ? -220.0f : 220.0f), 55.0f}, {190, 190});
        frame->raycastTarget = false;
        Image* picture = AddImage("itemImg", frame->transform(), "", kMiddle, {0, 5}, {170, 170});
        picture->raycastTarget = false;
        select->itemImgs.push_back(picture);
    }
    Button* coins = AddButton("coinsGo", panel->transform(), "art/ui/button_wide.png", "", kMiddle, {-220, -88},
                              {260, 80});
    coins->onClick.Bind(select, &SpecialItemSelect::OnClickNormal);
    AddImage("coin", coins->transform(), "art/ui/karma_coin.png", {0.0f, 0.5f}, {40, 0}, {56, 56})->raycastTarget = false;
    select->costText = AddText("costText", coins->transform(), "", 40, kMiddle, {24, 0}, {170, 80});
    select->costText->color = kButtonInk;
    select->coinsGo = coins->gameObject();
    Button* video = AddButton("videoGo", panel->transform(), "art/ui/button_wide_video.png", "", kMiddle, {220, -88},
                              {260, 80});
    video->onClick.Bind(select, &SpecialItemSelect::OnClickVideo);
    AddImage("video", video->transform(), "art/ui/video.png", kMiddle, {0, 0}, {70, 70})->raycastTarget = false;
    select->videoGo = video->gameObject();
    Button* skip = AddButton("skipBtn", panel->transform(), "art/ui/button_wide_grey.png", "Skip", kBottom, {0, 58},
                             {320, 90});
    skip->onClick.Bind(select, &SpecialItemSelect::OnClickSkip);
    Image* task = AddImage("taskImg", out.stepGo->transform(), "", kMiddle, {0, 150}, {300, 300});
    task->raycastTarget = false;
    select->taskImg = task;

    // The keepsakes themselves stand on the grave, hidden until obtained.
    const SpItemData* item =
        def.spIndex < static_cast<int>(items.SpItemData.size()) ? &items.SpItemData[static_cast<size_t>(def.spIndex)] : nullptr;
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create(i == 0 ? "specialItemNormal" : "specialItemPremium");
        if (i < static_cast<int>(def.specialSpots.size())) go->transform()->localPosition = def.specialSpots[static_cast<size_t>(i)];
        auto* sprite = go->AddComponent<SpriteRenderer>();
        if (item) sprite->sprite = i == 0 ? item->iconNormal.sprite : item->iconVip.sprite;
        if (sprite->sprite) go->transform()->localScale = glm::vec3(def.size * 1.2f / std::max(sprite->sprite->worldSize().y, 0.01f));
        sprite->sortingOrder = 400;  // behind the flowers and candles at the foot of the stone
        go->SetActive(false);
        select->specialItems.push_back(go);
    }
}

// The member pointer selects which picture of a record is measured, so one function serves both
// flowers and candles.
template <class Records, class Pick>
float PictureHeight(const Records& records, Pick picture) {
    // The decorations of a kind share one size: the height of item 1's picture sets the scale.
    if (records.size() > 1 && (records[1].*picture).sprite) return (records[1].*picture).sprite->worldSize().y;
    // Used when the list has no item 1 or that item has no picture, so the template still gets a
    // usable collider and scale.
    return 2.56f;
}

}  // namespace

std::vector<GameObject*> BuildDecorationScreens(SimController* sim, Transform* play, const CleaningLevel& level) {
    auto catalogs = SharedCatalogs();
    const DecorationDef& def = level.decorations;
    sim->decorationSpawn = def.spawn;
    sim->spawnedFlowerPrefab = DecorationTemplate<DragDropFlower>(
        "Flower", def, PictureHeight(catalogs->flowers.flowersData, &FlowersData::flower), false);
    sim->spawnedCandlePrefab = DecorationTemplate<DragDropCandle>(
        "Candle", def, PictureHeight(catalogs->candles.candlesData, &CandlesData::candle), true);
    sim->flowersTargetTransforms = Spots("flowersTargetTransforms", def.flowerSpots);
    sim->candleTargetTransforms = Spots("candleTargetTransforms", def.candleSpots);
    // The pictures authored on the grave at the spots: hidden from the level start.
    for (Transform* spot : sim->flowersTargetTransforms)
        sim->flowersSpriteRenderer.push_back(GameObject::Create("flowerSprite", spot)->AddComponent<SpriteRenderer>());
    sim->candleSpriteRenderer = GameObject::Create("candleSprite")->AddComponent<SpriteRenderer>();

    std::vector<GameObject*> screens;
    for (int i = 0; i < 3; ++i) {
        const int step = 3 + i;
        const std::string& kind = def.steps[static_cast<size_t>(i)];
        StepObjects objects;
        if (kind == "flower") {
            auto* screen = DecorationScreen<FlowerSelect, FlowersManager>(sim, objects, play, step, "flower", "flowers", 3,
                                                                          &SimController::OnClickFlower,
                                                                          &SimController::OnFlowerPlaced);
            screen->flowerScriptable = &catalogs->flowers;
            // Over the stone's top, where the world's middle keeps it on every shape: clear of the
            // strip above and of the flower below, which appears at the stone's foot.
            Image* tip = AddImage("tutorialGo", objects.stepUiGo->transform(), "art/ui/popup_frame.png", kMiddle,
                                  {0, 285}, {820, 150});
            tip->raycastTarget = false;
            Label("text", tip->transform(), "Drag the flower to its place. Tap it to remove it.", 38, kMiddle, {0, 0},
                  {700, 120});
            screen->tutorialGo = tip->gameObject();
            auto* list = objects.stepUiGo->GetComponentInChildren<FlowersManager>(true);
            list->flowersScriptable = &catalogs->flowers;
            list->flowerContainer = list->transform()->Find("container");
            list->flowerSelectionPrefab = EntryTemplate<FlowerSelectionPrefab>(
                "flowerEntry", &FlowerSelectionPrefab::flowerImg, &FlowerSelectionPrefab::OnClickFlower);
            Image* listTip = AddImage("tutorialGo", list->transform(), "art/ui/popup_frame.png", kBottom, {0, -60},
                                      {820, 110});
            listTip->raycastTarget = false;
            Label("text", listTip->transform(), "More flowers: buy them here with karma", 36, kMiddle, {0, 0}, {720, 80});
            list->tutorialGo = listTip->gameObject();
            sim->flowersManager = list;
        } else if (kind == "candle") {
            auto* screen = DecorationScreen<CandleSelect, CandlesManager>(sim, objects, play, step, "candle", "candles", 5,
                                                                          &SimController::OnClickCandle,
                                                                          &SimController::OnCandlePlaced);
            screen->candlesScriptable = &catalogs->candles;
            auto* list = objects.stepUiGo->GetComponentInChildren<CandlesManager>(true);
            list->candlesScriptable = &catalogs->candles;
            list->candleContainer = list->transform()->Find("container");
            list->candleSelectionPrefab = EntryTemplate<CandleSelectionPrefab>(
                "candleEntry", &CandleSelectionPrefab::candleImg, &CandleSelectionPrefab::OnClickCandle);
            sim->candlesManager = list;
        } else {
            BuildSpecialStep(objects, play, step, def, catalogs->specialItems);
        }
        sim->stepGos.push_back(objects.stepGo);
        screens.push_back(objects.stepUiGo);
    }
    return screens;
}

}  // namespace gamescenes
