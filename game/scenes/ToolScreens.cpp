#include "game/scenes/ToolScreens.h"
#include <functional>
#include <string>
#include "engine/core/Ref.h"
#include "game/cleaning/SimController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveManager.h"
#include "game/ui/PopupManager.h"

using namespace engine;

namespace gamescenes {

namespace {

const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kMiddle{0.5f, 0.5f};
const glm::vec2 kBottom{0.5f, 0.0f};
// Dark text for the light panels.
const glm::vec4 kInk{0.29f, 0.18f, 0.11f, 1.0f};

// Stand-in for the tool choice screens' video tool: a golden tool for one rewarded video, which
// then cleans the step by itself. It follows the game's video funnel: the impression when the
// offer shows, the click before asking for the video, the watched event just before the reward.
class VideoToolOffer : public Behaviour {
public:
    std::string location;  // "scrapeSelect", "brushSelect" or "waterSelect"
    int step = 0;

    void OnEnable() override { AnalyticsEvents::LogRvImpression(location); }

    void OnClickVideo() {
        if (SaveManager::Instance && SaveManager::Instance->testing) {
            AnalyticsEvents::LogRvWatched(location);
            Reward();
            return;
        }
        AnalyticsEvents::LogRvClicked(location);
        Ref<VideoToolOffer> self(this);
        const std::string where = location;
        auto onComplete = [self, where](bool watched) {
            if (!watched) {
                if (PopupManager::instance) PopupManager::instance->ShowAdsPopup();
                return;
            }
            AnalyticsEvents::LogRvWatched(where);
            if (self) self->Reward();
        };
        if (!NorvaManager::Instance || !NorvaManager::Instance->ShowRewardingAd(location, onComplete)) {
            if (PopupManager::instance) PopupManager::instance->ShowAdsPopup();
        }
    }

private:
    void Reward() {
        SimController* sim = SimController::instance;
        if (!sim || sim->currentStep != step) return;  // the step moved on while the video played
        const int owned = 0;  // the golden tool works in the hand of the first one
        if (step == 0) sim->OnClickScrape(owned);
        if (step == 1) sim->OnClickBrush(owned);
        if (step == 2) sim->OnClickWater(owned);
        sim->canDoTask = false;  // it cleans by itself: the finger has nothing to do
        if (step == 0) sim->ScrapeACTD();
        if (step == 1) sim->BrushACTD();
        if (step == 2) sim->CleanACTD();
    }
};

// One panel per cleaning step: the owned tools of its catalogue list, each a button that picks it.
// The pictures are the catalogue's own, loaded once with it.
GameObject* ToolPanel(const std::string& name, Transform* parent, const std::string& title,
                      const std::vector<ScrapeData>& tools, const std::vector<bool>& owned,
                      std::function<void(int)> pick, int step, const SpritePtr& videoIcon) {
    Image* panel = AddImage(name, parent, "art/ui/panel.png", kBottom, {0, 420}, {1000, 560});
    Button* video = AddButton("videoToolBtn", panel->transform(), "art/ui/button_wide_video.png", "", kBottom,
                              {0, 85}, {600, 120});
    Image* icon = AddImage("icon", video->transform(), "", {0.0f, 0.5f}, {70, 0}, {110, 110});
    icon->sprite = videoIcon;
    icon->raycastTarget = false;
    AddImage("video", video->transform(), "art/ui/video.png", {1.0f, 0.5f}, {-70, 0}, {90, 90})->raycastTarget = false;
    AddText("label", video->transform(), "Golden tool", 44, kMiddle, {0, 0}, {320, 100});
    auto* offer = video->gameObject()->AddComponent<VideoToolOffer>();
    offer->location = name;
    offer->step = step;
    video->onClick.Bind(offer, &VideoToolOffer::OnClickVideo);
    AddText("title", panel->transform(), title, 52, kTop, {0, -60}, {900, 80})->color = kInk;
    const int count = static_cast<int>(tools.size());
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 290.0f;
        Button* button = AddButton("tool" + std::to_string(i), panel->transform(), "", "", kMiddle, {x, 10}, {210, 210});
        button->GetComponent<Image>()->sprite = tools[i].icon.sprite;
        const bool has = i < static_cast<int>(owned.size()) && owned[i];
        button->interactable = has;
        if (!has) AddImage("lock", button->transform(), "art/ui/lock.png", {1.0f, 0.0f}, {-40, 40}, {80, 80});
        button->onClick.Bind([pick, i] { pick(i); });
    }
    return panel->gameObject();
}

template <class Record>
SpritePtr VideoIcon(const std::vector<Record>& videoTools) {
    return videoTools.empty() ? nullptr : videoTools.front().icon.sprite;
}

}  // namespace

std::vector<GameObject*> BuildToolScreens(SimController* sim, Transform* play) {
    auto catalogs = SharedCatalogs();
    const SaveState fresh;
    const SaveState& state = SaveManager::Instance ? SaveManager::Instance->state : fresh;
    Ref<SimController> ref(sim);
    return {
        ToolPanel("scrapeSelect", play, "Pick a scraper", catalogs->scrape.scrapeData, state.scrapeUnlocked,
                  [ref](int i) { if (ref) ref->OnClickScrape(i); }, 0, VideoIcon(catalogs->scrape.scrapeDataRV)),
        ToolPanel("brushSelect", play, "Pick a brush",
                  {catalogs->brush.brushData.begin(), catalogs->brush.brushData.end()}, state.brushUnlocked,
                  [ref](int i) { if (ref) ref->OnClickBrush(i); }, 1, VideoIcon(catalogs->brush.brushDataRV)),
        ToolPanel("waterSelect", play, "Pick a hose",
                  {catalogs->water.waterData.begin(), catalogs->water.waterData.end()}, state.hoseUnlocked,
                  [ref](int i) { if (ref) ref->OnClickWater(i); }, 2, VideoIcon(catalogs->water.waterDataRV)),
    };
}

}  // namespace gamescenes
