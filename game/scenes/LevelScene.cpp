#include "game/scenes/LevelScene.h"
#include <array>
#include <functional>
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fx/AnimationClip.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/LevelFlowStandIn.h"
#include "game/cleaning/MenuStandIn.h"
#include "game/cleaning/SimController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelUi.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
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

// Holding the auto-complete button down speeds the sweep; the controller hears down and up.
class AutoCompleteHold : public Behaviour {
public:
    void OnPointerDown(PointerEventData&) override {
        if (SimController::instance) SimController::instance->AutoCompletePresssedDown();
    }
    void OnPointerUp(PointerEventData&) override {
        if (SimController::instance) SimController::instance->AutoCompletePresssedUp();
    }
};

// Stand-in for the level-completion flow's continue button: advances the record as finishing the
// highest unlocked level does, saves, and plays the level scene again.
class ContinueStandIn : public Behaviour {
public:
    void OnContinue() {
        if (SaveManager* save = SaveManager::Instance) {
            SaveState& state = save->state;
            if (state.playerLevel == state.levelUnlocked) {
                state.levelUnlocked += 1;
                state.playerLevel += 1;
            }
            state.isBonusLevel = false;
            save->UpdateState();
        }
        Debug::Log("StandIn:: continue after the finish screen");
        SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    }
};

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

GameObject* Group(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
}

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

// Decoration steps wait for their screens; until then the player goes on without one.
GameObject* DecorationPanel(const std::string& name, Transform* parent, const std::string& what) {
    Image* panel = AddImage(name, parent, "art/ui/panel.png", kBottom, {0, 330}, {1000, 420});
    AddText("title", panel->transform(), what, 48, kTop, {0, -90}, {900, 120})->color = kInk;
    Button* skip = AddButton("skipBtn", panel->transform(), "art/ui/button_wide.png", "Go on", kBottom, {0, 110},
                             {460, 140});
    skip->onClick.Bind([] {
        if (SimController::instance) SimController::instance->NextStep();
    });
    return panel->gameObject();
}

void BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->AddComponent<Camera>()->backgroundColor = {0.10f, 0.12f, 0.16f, 1.0f};
    go->transform()->localPosition = {0.0f, 2.95f, -0.9f};
}

void BuildFailedLevel(const std::string& error) {
    BuildCamera();
    Transform* canvas = AddCanvas("Canvas");
    AddText("error", canvas, "This level could not be loaded.\n" + error, 40, kMiddle, {0, 0}, {1000, 600}, false);
}

void WireInterface(SimController* sim, const CleaningLevel& level) {
    Transform* canvas = AddCanvas("Canvas");
    GameObject* play = Group("playUi", canvas);
    GameObject* finish = Group("finishUi", canvas);
    sim->canvasGos = {play, finish};

    // Step indicator: a state disc per slot with the step's glyph on it.
    static const char* kGlyphs[] = {"scrape", "brush", "wash", "flower", "special"};
    for (int i = 0; i < 5; ++i) {
        Image* icon = AddImage("stepImg" + std::to_string(i), play->transform(), "art/ui/step_pending.png", kTop,
                               {(i - 2) * 170.0f, -260}, {140, 140});
        Image* glyph = AddImage("glyph", icon->transform(), std::string("art/ui/step_glyph_") + kGlyphs[i] + ".png",
                                kMiddle, {0, 0}, {120, 120});
        glyph->raycastTarget = false;
        sim->stepImgs.push_back(icon);
    }
    sim->stepImgSprites = {SharedSprite("art/ui/step_pending.png"), SharedSprite("art/ui/step_current.png"),
                           SharedSprite("art/ui/step_done.png")};

    // The progress bar: one segment per cleaning step, side by side.
    Image* bar = AddImage("progressBarGo", play->transform(), "art/ui/progress_back.png", kTop, {0, -400}, {900, 90});
    sim->progressBarGo = bar->gameObject();
    for (int i = 0; i < 3; ++i) {
        Image* fill = AddImage("progressImg" + std::to_string(i), bar->transform(), "art/ui/progress_fill.png",
                               {0.0f, 0.5f}, {25.0f + 290.0f * i + 140.0f, 0}, {280, 60});
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->SetFillAmount(0.0f);
        sim->progressImgs.push_back(fill);
    }
    sim->percentageText = AddText("percentageText", bar->transform(), "0%", 44, kMiddle, {0, -80}, {300, 70});

    Image* banner = AddImage("stepTextGo", play->transform(), "art/ui/popup_frame.png", kMiddle, {0, 250}, {900, 220});
    sim->stepTextGo = banner->gameObject();
    sim->stepText = AddText("stepText", banner->transform(), "Let's clean this grave!", 56, kMiddle, {0, 0}, {820, 160});

    sim->progressText = AddText("progressText", play->transform(), "", 96, kMiddle, {0, 420}, {900, 160});
    sim->progressTextAnim = sim->progressText->gameObject()->AddComponent<Animator>();
    sim->progressTextAnim->AddClip(AnimationClip::Pop("show", 0.5f, 1.35f));
    sim->progressTextStrings = level.progressTextStrings;

    Button* next = AddButton("nextStepBtnGo", play->transform(), "art/ui/button_wide.png", "Skip", {1.0f, 0.0f},
                             {-230, 640}, {380, 130});
    next->onClick.Bind(sim, &SimController::OnClickNextStep);
    sim->nextStepBtnGo = next->gameObject();
    Button* nextButton = AddButton("nextButtonGo", play->transform(), "art/ui/button_wide.png", "", {1.0f, 0.0f},
                                   {-230, 800}, {380, 130});
    sim->nextButtonGo = nextButton->gameObject();
    sim->nextBtnText = AddText("nextBtnText", nextButton->transform(), "Next", 48, kMiddle, {0, 0}, {340, 110});
    nextButton->onClick.Bind(sim, &SimController::OnClickNextStep);
    Button* autoBtn = AddButton("autoCompleteBtnGo", play->transform(), "art/ui/button_round.png", "Auto",
                                {0.0f, 0.0f}, {150, 640}, {180, 180});
    autoBtn->gameObject()->AddComponent<AutoCompleteHold>();
    sim->autoCompleteBtnGo = autoBtn->gameObject();

    // What each step shows while it is chosen: the tool lists, then the decoration steps.
    auto catalogs = SharedCatalogs();
    const SaveState fresh;
    const SaveState& state = SaveManager::Instance ? SaveManager::Instance->state : fresh;
    Ref<SimController> ref(sim);
    sim->stepUIGos = {
        ToolPanel("scrapeSelect", play->transform(), "Pick a scraper", catalogs->scrape.scrapeData,
                  state.scrapeUnlocked, [ref](int i) { if (ref) ref->OnClickScrape(i); }, 0,
                  VideoIcon(catalogs->scrape.scrapeDataRV)),
        ToolPanel("brushSelect", play->transform(), "Pick a brush",
                  {catalogs->brush.brushData.begin(), catalogs->brush.brushData.end()}, state.brushUnlocked,
                  [ref](int i) { if (ref) ref->OnClickBrush(i); }, 1, VideoIcon(catalogs->brush.brushDataRV)),
        ToolPanel("waterSelect", play->transform(), "Pick a hose",
                  {catalogs->water.waterData.begin(), catalogs->water.waterData.end()}, state.hoseUnlocked,
                  [ref](int i) { if (ref) ref->OnClickWater(i); }, 2, VideoIcon(catalogs->water.waterDataRV)),
        DecorationPanel("flowerSelect", play->transform(), "Flowers for this grave are on their way."),
        DecorationPanel("candleSelect", play->transform(), "Candles for this grave are on their way."),
        DecorationPanel("specialItemSelect", play->transform(), "A special keepsake is on its way."),
    };
    for (int i = 3; i < 6; ++i) sim->stepGos.push_back(Group("decorationStep" + std::to_string(i), play->transform()));

    // The finish interface.
    Image* done = AddImage("finishGo", finish->transform(), "art/ui/popup_frame.png", kMiddle, {0, -560}, {940, 520});
    sim->finishGo = done->gameObject();
    AddText("title", done->transform(), "The grave is clean!", 64, kTop, {0, -120}, {860, 110})->color = kInk;
    Button* cont = AddButton("continueBtnGo", done->transform(), "art/ui/button_wide.png", "Continue", kBottom,
                             {0, 130}, {520, 150});
    cont->onClick.Bind(done->gameObject()->AddComponent<ContinueStandIn>(), &ContinueStandIn::OnContinue);
}

void BuildParticles(SimController* sim, const CleaningRig& rig) {
    GameObject* go = GameObject::Create("stepCompleteParticles");
    go->transform()->localPosition = rig.dirtyGrave->transform()->position() + glm::vec3(0.0f, 0.8f, -0.4f);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprite = SharedSprite("art/particles/sparkle.png");
    ps->bursts = {{0.0f, 40}};
    ps->emissionRate = 0.0f;
    ps->startSpeed = 2.2f;
    ps->startSize = 0.18f;
    ps->spreadAngle = 70.0f;
    ps->gravityModifier = 0.15f;
    ps->startLifetime = 1.1f;
    sim->stepCompleteParticles = ps;
}

}  // namespace

void BuildLevelScene(const std::string& levelFile) {
    CleaningLevel level;
    std::string error;
    if (!LoadCleaningLevel(ContentPath(levelFile), level, error)) {
        Debug::LogError(error);
        BuildFailedLevel(error);
        return;
    }
    // The first level is washing only: its grave has only the washing dirt on it.
    if (SaveManager::Instance && SaveManager::Instance->state.playerLevel == 1) level.firstStep = 2;
    BuildBackdrop();
    BuildCamera();
    BuildAudioManager();
    CleaningRig rig = BuildCleaningRig(level, ContentDir());
    SimController* sim = rig.sim;
    WireInterface(sim, level);
    BuildParticles(sim, rig);

    GameObject::Create("LevelController")->AddComponent<LevelFlowStandIn>();
    auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuStandIn>();
    // The level's shared screens above the play interface; the settings panel last, on top.
    Transform* overlay = AddCanvas("OverlayCanvas", 10);
    BuildPopups(overlay);
    GameObject* settingsGo = nullptr;
    BuildSettings(overlay, settingsGo);
    menu->settingsGo = settingsGo;
}

}  // namespace gamescenes
