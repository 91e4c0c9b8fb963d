#include "game/scenes/ToolScreens.h"
#include <string>
#include "engine/render/SpriteRenderer.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/cleaning/Scrape.h"
#include "game/cleaning/SimController.h"
#include "game/cleaning/ToolsManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/shop/BrushManager.h"
#include "game/shop/BrushSelect.h"
#include "game/shop/ScrapeManager.h"
#include "game/shop/ScrapeSelect.h"
#include "game/shop/WaterManager.h"
#include "game/shop/WaterSelect.h"
#include "game/state/Catalogs.h"

using namespace engine;

namespace gamescenes {

namespace {

const glm::vec4 kFrame{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kHighlight{1.0f, 0.86f, 0.40f, 1.0f};  // light enough for the dark "Free" on it

// The screens live in the band between the banner and the foot of the grave (canvas units from
// the bottom), so no control lies over the stone while the tool is in use. At 540x960 every
// control is at least 48 pixels tall (96 canvas units).
// The middle choice's price hangs below its frame: the row stands high enough to keep it off
// the banner along the bottom.
constexpr float kChoiceRowY = 335.0f;
constexpr float kButtonRowY = 540.0f;
constexpr glm::vec2 kChoiceSize{220.0f, 220.0f};
constexpr glm::vec2 kEntrySize{300.0f, 330.0f};
constexpr float kEntryGap = 20.0f;
// How far the list's view keeps its cards in from its rounded ends.
constexpr float kListInset = (1040.0f - 3.0f * kEntrySize.x - 4.0f * kEntryGap) * 0.5f;

// The list's authored layout: entries side by side from the left, the content as wide as they are.
class EntryRow : public Behaviour {
public:
    void LateUpdate() override {
        Transform* row = transform();
        auto* rect = GetComponent<RectTransform>();
        const int n = row->childCount();
        if (n == laidOut || !rect) return;
        for (int i = 0; i < n; ++i)
            if (auto* child = row->GetChild(i)->gameObject()->GetComponent<RectTransform>()) {
                child->anchorMin = child->anchorMax = {0.0f, 0.5f};
                child->anchoredPosition = {kListInset + kEntryGap + kEntrySize.x * 0.5f + i * (kEntrySize.x + kEntryGap), 0.0f};
            }
        rect->sizeDelta.x = 2.0f * kListInset + kEntryGap + n * (kEntrySize.x + kEntryGap);
        laidOut = n;
    }

private:
    // No child count equals -1, so even an empty row is laid out once.
    int laidOut = -1;
};

// A tool model under the finger: the tool's picture with its working point on the touched spot.
GameObject* Model(const std::string& name, Transform* parent, const SpritePtr& picture, const SpritePtr& cursor) {
    // The object is made even when there is no picture to show. Leaving it out would shift the
    // later models against their catalogue records.
    GameObject* go = GameObject::Create(name, parent);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sortingOrder = 10;
    // A cursor is used just as the rig made it, with its own pivot and scale, and takes precedence
    // over the catalogue picture.
    if (cursor) {
        renderer->sprite = cursor;
    } else if (picture && picture->texture) {
        const float w = static_cast<float>(picture->texture->width);
        const float h = static_cast<float>(picture->texture->height);
        // The pivot lies 64 pixels in from the left and from the top, and y is turned round
        // because sprite pivots count from the bottom. A picture of 256 by 256 gets (0.25, 0.75).
        // Dividing the width by 0.6 as pixels per unit makes every picture 0.6 units wide,
        // whatever its resolution.
        renderer->sprite = Sprite::Create(picture->texture, {64.0f / w, 1.0f - 64.0f / h}, w / 0.6f);
    }
    // Models start hidden; otherwise all the tools of a step would show at once under the finger.
    go->SetActive(false);
    return go;
}

// What BuildModels found and made for one step. items and itemsRV run parallel to the owned and
// video records; when the step has no usable pointer both stay empty.
struct StepTool {
    Scrape* scrape = nullptr;
    std::vector<GameObject*> items, itemsRV;
};

// The step's models under its tool pointer's visible object: the default tool keeps the cursor
// picture the rig gave it, the others show their catalogue pictures.
template <class Record>
StepTool BuildModels(SimController* sim, int step, const std::vector<Record>& owned, const std::vector<Record>& video) {
    StepTool tool;
    // The upper bound is checked, so a rig with fewer painters than steps gives null here. A
    // negative step is not caught and must not be passed.
    ScreenPainter* painter = step < static_cast<int>(sim->screenPainters.size()) ? sim->screenPainters[static_cast<size_t>(step)] : nullptr;
    tool.scrape = painter ? painter->gameObject()->GetComponentInChildren<Scrape>(true) : nullptr;
    // Returning early with empty lists lets BuildStep go on, so the panel still exists when the
    // rig has no pointer for this step.
    if (!tool.scrape || !tool.scrape->obj) return tool;
    SpritePtr cursor;
    if (auto* rigLook = tool.scrape->obj->GetComponent<SpriteRenderer>()) {
        // The sprite is taken before the rig's renderer is switched off. Left on, that renderer
        // would draw the default tool together with whichever model is chosen.
        cursor = rigLook->sprite;
        rigLook->enabled = false;  // the models below show the tool now
    }
    Transform* holder = tool.scrape->obj->transform();
    // Only the first owned record is given the cursor. If the rig had no renderer the cursor is
    // null, and that record falls back to its catalogue picture like the others.
    for (size_t i = 0; i < owned.size(); ++i)
        tool.items.push_back(Model("model" + std::to_string(i), holder, owned[i].icon.sprite, i == 0 ? cursor : nullptr));
    for (size_t i = 0; i < video.size(); ++i)
        tool.itemsRV.push_back(Model("modelRV" + std::to_string(i), holder, video[i].icon.sprite, nullptr));
    return tool;
}

// One list entry, as its template builds it: the picture (press to take the tool), the unlock
// caption, the reach, and the price overlay whose button buys.
template <class Entry>
Prefab EntryTemplate(const std::string& name, void (Entry::*select)(), void (Entry::*buy)()) {
    return Prefab{name, [name, select, buy](Transform* parent) {
        Image* frame = AddImage(name, parent, "art/ui/panel.png", {0.0f, 0.5f}, {0, 0}, kEntrySize);
        auto* entry = frame->gameObject()->AddComponent<Entry>();
        // Top to bottom: the picture, the unlock caption in two lines, the reach, the price; each
        // in its own band of the card, the price clear of the card's lower edge.
        Button* pick = AddButton("selectBtn", frame->transform(), "", "", kTop, {0, -68}, {110, 110});
        entry->img = pick->GetComponent<Image>();
        entry->img->preserveAspect = true;
        pick->onClick.Bind(entry, select);
        entry->lockGo = AddImage("lockGo", pick->transform(), "art/ui/lock.png", kMiddle, {0, 0}, {100, 100})->gameObject();
        entry->unlockText = AddText("unlockText", frame->transform(), "", 32, kTop, {0, -166}, {260, 72}, false);
        entry->unlockText->color = kInk;
        entry->reachText = AddText("reachText", frame->transform(), "", 32, kTop, {0, -222}, {260, 40});
        entry->reachText->color = {0.04f, 0.27f, 0.10f, 1.0f};  // a deep green that reads on the card at any size
        Button* buyBtn = AddButton("costGo", frame->transform(), "art/ui/button_wide.png", "", kBottom, {0, 54}, {220, 70});
        buyBtn->onClick.Bind(entry, buy);
        entry->costGo = buyBtn->gameObject();
        AddImage("coin", buyBtn->transform(), "art/ui/karma_coin.png", {0.0f, 0.5f}, {42, 0}, {54, 54})->raycastTarget = false;
        entry->requiredKarmaText = AddText("requiredKarmaText", buyBtn->transform(), "", 38, kMiddle, {25, 0}, {130, 64});
        entry->requiredKarmaText->color = kButtonInk;
        entry->requiredKarmaText->raycastTarget = false;
        return frame->gameObject();
    }};
}

// The list's scroll view in the screens' band, with the row its entries go in.
Transform* BuildListView(Transform* parent) {
    // Three cards whole at rest and the fourth's edge just past the view's right side, so the view
    // never shows a sliver of a card it cannot show whole; a price's touch area stays inside.
    Image* listView = AddImage("view", parent, "art/ui/panel.png", kBottom, {0, 340}, {1040, 360});
    listView->gameObject()->AddComponent<RectMask2D>()->padding = {kListInset, 6.0f, kListInset + 2.0f, 6.0f};
    auto* scroll = listView->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* content = GameObject::Create("container", listView->transform());
    RectTransform* contentRect = Rect(content, {0.0f, 0.5f}, {0, 0}, {0, kEntrySize.y});
    contentRect->pivot = {0.0f, 0.5f};
    content->AddComponent<EntryRow>();
    scroll->content = contentRect;
    return content->transform();
}

// Pointers into the panel's object tree, passed from BuildPanel to the later building steps; they
// own nothing. choices and list are siblings under root, and container lies inside list.
struct ScreenParts {
    GameObject* root = nullptr;
    GameObject* choices = nullptr;
    GameObject* list = nullptr;
    Transform* container = nullptr;
};

// The step's panel: the three choices with the list button and the skip button, and the tool
// list in the same band, shown in the choices' place.
ScreenParts BuildPanel(const std::string& name, Transform* play) {
    ScreenParts parts;
    GameObject* root = GameObject::Create(name, play);
    root->AddComponent<RectTransform>()->StretchToParent();
    parts.root = root;

    GameObject* choices = GameObject::Create("selectItemsGo", root->transform());
    choices->AddComponent<RectTransform>()->StretchToParent();
    parts.choices = choices;

    GameObject* listGo = GameObject::Create("toolList", root->transform());
    listGo->AddComponent<RectTransform>()->StretchToParent();
    parts.list = listGo;
    parts.container = BuildListView(listGo->transform());

    // Between the two: "All tools" opens the list, "Back" returns to the three choices.
    Button* all = AddButton("allToolsBtn", choices->transform(), "art/ui/button_wide.png", "All tools", kBottom,
                            {-250, kButtonRowY}, {330, 100});
    Button* back = AddButton("backBtn", listGo->transform(), "art/ui/button_wide_grey.png", "Back", kBottom,
                             {-250, 570}, {330, 96});
    // The click handlers live on in the buttons, so they hold Refs and test each one before use.
    Ref<GameObject> choicesRef(choices), listRef(listGo);
    // The outgoing side is hidden before the other is shown, so the two never share the band.
    all->onClick.Bind([choicesRef, listRef] {
        if (choicesRef) choicesRef->SetActive(false);
        if (listRef) listRef->SetActive(true);
    });
    back->onClick.Bind([choicesRef, listRef] {
        if (listRef) listRef->SetActive(false);
        if (choicesRef) choicesRef->SetActive(true);
    });
    return parts;
}

// The three choice frames, their icons, the price and video markers and the skip button.
template <class Select>
void BuildChoices(Select* screen, const ScreenParts& parts, const char* defaultLabel) {
    const char* names[3] = {"defaultBtn", "buyBtn", "videoBtn"};
    void (Select::*handlers[3])() = {&Select::OnClickDefault, &Select::OnClickBuy, &Select::OnClickVideo};
    for (int i = 0; i < 3; ++i) {
        Button* choice = AddButton(names[i], parts.choices->transform(), "art/ui/panel.png", "", kBottom,
                                   {(i - 1) * 270.0f, kChoiceRowY}, kChoiceSize);
        choice->onClick.Bind(screen, handlers[i]);
        screen->selectImgs.push_back(choice->GetComponent<Image>());
        Image* icon = AddImage("icon", choice->transform(), "", kMiddle, {0, 12}, {160, 160});
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        screen->itemImgs.push_back(icon);
    }
    screen->selectColors = {kFrame, kHighlight};
    Transform* defaultBtn = screen->selectImgs[0]->transform();
    // Above the frame's lower edge, which is drawn thick.
    AddText("label", defaultBtn, defaultLabel, 34, kBottom, {0, 42}, {200, 48})->color = kButtonInk;
    Image* price = AddImage("buyGo", screen->selectImgs[1]->transform(), "art/ui/button_wide.png", kBottom, {0, -10},
                            {190, 70});
    price->raycastTarget = false;
    AddImage("coin", price->transform(), "art/ui/karma_coin.png", {0.0f, 0.5f}, {38, 0}, {50, 50})->raycastTarget = false;
    screen->costText = AddText("costText", price->transform(), "", 36, kMiddle, {22, 0}, {120, 60});
    screen->costText->color = kButtonInk;
    screen->costText->raycastTarget = false;
    screen->buyGo = price->gameObject();
    Image* video = AddImage("videoGo", screen->selectImgs[2]->transform(), "art/ui/video.png", {1.0f, 1.0f}, {-20, -20},
                            {80, 80});
    video->raycastTarget = false;
    screen->videoGo = video->gameObject();
    screen->selectItemsGo = parts.choices;

    Button* skip = AddButton("skipBtnGo", parts.root->transform(), "art/ui/button_wide_grey.png", "Skip", kBottom,
                             {250, kButtonRowY}, {330, 100});
    skip->onClick.Bind(screen, &Select::OnClickSkip);
    screen->skipBtnGo = skip->gameObject();
}

// Builds one step's screen for any tool kind. The three kinds name their catalogue, template and
// ToolsManager fields differently, so the caller passes pointers to those members; fields with
// common names, such as items and container, are used directly. Select, Manager and Entry are
// spelled out by the caller, while Catalogue and Record are deduced from the arguments.
template <class Select, class Manager, class Entry, class Catalogue, class Record>
GameObject* BuildStep(SimController* sim, Transform* play, int step, const std::string& name, const Catalogue& catalogue,
                      const std::vector<Record>& owned, const std::vector<Record>& video,
                      const Catalogue* Select::*selectCatalogue, const Catalogue* Manager::*managerCatalogue,
                      Prefab Manager::*managerTemplate, Prefab entryTemplate, const char* defaultLabel,
                      std::vector<GameObject*> ToolsManager::*gos, const ToolReach* ToolsManager::*reach) {
    ScreenParts parts = BuildPanel(name, play);
    StepTool tool = BuildModels(sim, step, owned, video);

    auto* screen = parts.root->AddComponent<Select>();
    // Only the address is stored, here and in the manager below, so the catalogue must stay in
    // place while the screen lives.
    screen->*selectCatalogue = &catalogue;
    screen->items = tool.items;
    screen->itemsRV = tool.itemsRV;
    BuildChoices(screen, parts, defaultLabel);

    auto* manager = parts.list->AddComponent<Manager>();
    manager->*managerCatalogue = &catalogue;
    manager->*managerTemplate = std::move(entryTemplate);
    manager->container = parts.container;
    // The list is hidden once its manager is filled in, so the panel opens on the three choices.
    parts.list->SetActive(false);

    // A rig without a ToolsManager is allowed; the select screen has its models by then.
    if (sim->toolsManager) {
        std::vector<GameObject*> all = tool.items;
        // Video models follow the owned ones, so their index is shifted by the number of owned
        // tools: with five owned, video model 2 is entry 7.
        all.insert(all.end(), tool.itemsRV.begin(), tool.itemsRV.end());
        sim->toolsManager->*gos = all;
        sim->toolsManager->*reach = &catalogue.reach;
    }
    parts.root->SetActive(false);  // saved hidden: the step controller shows it
    return parts.root;
}

}  // namespace

// Builds the scraper list by itself, without the choices, the tool models or a Back button. Unlike
// the list inside a step's panel it is left active. The manager keeps the catalogue's address, so
// the caller must keep the catalogue alive.
ScrapeManager* BuildScrapeList(Transform* parent, const ScrapeScriptable& catalogue) {
    GameObject* listGo = GameObject::Create("toolList", parent);
    listGo->AddComponent<RectTransform>()->StretchToParent();
    auto* manager = listGo->AddComponent<ScrapeManager>();
    manager->scrapeScriptable = &catalogue;
    manager->scrapeSelectionPrefab = EntryTemplate<ScrapeSelectionPrefab>(
        "scrapeEntry", &ScrapeSelectionPrefab::OnClickScrape, &ScrapeSelectionPrefab::OnBuyScrape);
    manager->container = BuildListView(listGo->transform());
    return manager;
}

// Returns the three hidden panels in step order, 0 scraping, 1 brushing and 2 watering, the same
// numbers that select the painters in the rig. sim is used without a test and must not be null.
std::vector<GameObject*> BuildToolScreens(SimController* sim, Transform* play) {
    auto catalogs = SharedCatalogs();
    std::vector<GameObject*> screens;

    GameObject* scrape = BuildStep<ScrapeSelect, ScrapeManager, ScrapeSelectionPrefab>(
        sim, play, 0, "scrapeSelect", catalogs->scrape, catalogs->scrape.scrapeData, catalogs->scrape.scrapeDataRV,
        &ScrapeSelect::scrapeScriptable, &ScrapeManager::scrapeScriptable, &ScrapeManager::scrapeSelectionPrefab,
        EntryTemplate<ScrapeSelectionPrefab>("scrapeEntry", &ScrapeSelectionPrefab::OnClickScrape,
                                             &ScrapeSelectionPrefab::OnBuyScrape),
        "Free", &ToolsManager::scrapeGos, &ToolsManager::scrapeReach);
    // The scraper's tutorial: a hint above the choices, over the lawn below the grave.
    Image* hint = AddImage("tutorialGo", scrape->transform(), "art/ui/popup_frame.png", kBottom, {0, 660}, {900, 120});
    // The hint spans 600 to 720, clear of the button row that ends at 590, and it does not catch
    // the finger.
    hint->raycastTarget = false;
    AddText("text", hint->transform(), "Rub the moss off the stone", 44, kMiddle, {0, 0}, {860, 100})->color = kInk;
    scrape->GetComponent<ScrapeSelect>()->tutorialGo = hint->gameObject();
    // The list is found by the name BuildPanel gives it. If the two names drift apart, the screen
    // still works but its list has no hint.
    if (auto* list = scrape->transform()->Find("toolList"))
        if (auto* manager = list->gameObject()->GetComponent<ScrapeManager>()) {
            // As a child of the list, the hint comes and goes with it. It begins at 200 - 280 =
            // -80, just right of the Back button, which ends at -85.
            Image* listHint = AddImage("tutorialGo", list, "art/ui/popup_frame.png", kBottom, {200, 570}, {560, 96});
            listHint->raycastTarget = false;
            AddText("text", listHint->transform(), "Tap a tool to take it", 40, kMiddle, {0, 0}, {520, 86})
                ->color = kInk;
            manager->tutorialGo = listHint->gameObject();
        }
    // The panels are added in the order of their step numbers, so a position in the result is also
    // the step.
    screens.push_back(scrape);

    screens.push_back(BuildStep<BrushSelect, BrushManager, BrushSelectionPrefab>(
        sim, play, 1, "brushSelect", catalogs->brush, catalogs->brush.brushData, catalogs->brush.brushDataRV,
        &BrushSelect::brushScriptable, &BrushManager::brushScriptable, &BrushManager::selectionPrefab,
        EntryTemplate<BrushSelectionPrefab>("brushEntry", &BrushSelectionPrefab::OnClickBrush, &BrushSelectionPrefab::OnBuy),
        "Free", &ToolsManager::brushGos, &ToolsManager::brushReach));
    screens.push_back(BuildStep<WaterSelect, WaterManager, WaterSelectionPrefab>(
        sim, play, 2, "waterSelect", catalogs->water, catalogs->water.waterData, catalogs->water.waterDataRV,
        &WaterSelect::waterScriptable, &WaterManager::waterScriptable, &WaterManager::selectionPrefab,
        EntryTemplate<WaterSelectionPrefab>("waterEntry", &WaterSelectionPrefab::OnClickWater, &WaterSelectionPrefab::OnBuy),
        "Free", &ToolsManager::waterGos, &ToolsManager::waterReach));
    return screens;
}

}  // namespace gamescenes
