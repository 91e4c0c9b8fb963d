#include "game/scenes/LevelScene.h"
#include <array>
#include <functional>
#include <utility>
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fx/AnimationClip.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/SimController.h"
#include "game/scenes/DecorationScreens.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelFlow.h"
#include "game/scenes/LevelUi.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/ToolScreens.h"
#include "game/scenes/UiBuild.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"
#include "game/ui/PopupManager.h"

using namespace engine;

namespace gamescenes {

namespace {

// The controller hears when the auto-complete button is held down and let go.
class AutoCompleteHold : public Behaviour {
public:
    void OnPointerDown(PointerEventData&) override {
        if (SimController::instance) SimController::instance->AutoCompletePresssedDown();
    }
    void OnPointerUp(PointerEventData&) override {
        if (SimController::instance) SimController::instance->AutoCompletePresssedUp();
    }
};

GameObject* Group(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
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

    // The progress bar: each cleaning step has a fill of its own over the bar's whole length, from
    // its left end; the controller shows the current step's, so the green always matches the figure.
    Image* bar = AddImage("progressBarGo", play->transform(), "art/ui/progress_back.png", kTop, {0, -400}, {900, 90});
    sim->progressBarGo = bar->gameObject();
    for (int i = 0; i < 3; ++i) {
        Image* fill = AddImage("progressImg" + std::to_string(i), bar->transform(), "art/ui/progress_fill.png",
                               kMiddle, {0, 0}, {850, 60});
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->SetFillAmount(0.0f);
        sim->progressImgs.push_back(fill);
    }
    // The figure sits on a small plate of its own below the bar's right end, so it reads over any
    // sky and leaves the middle to the step's cheer.
    Image* percentPlate = AddImage("percentagePlate", bar->transform(), "art/ui/panel.png", kMiddle, {350, -80}, {200, 76});
    percentPlate->raycastTarget = false;
    sim->percentageText = AddText("percentageText", bar->transform(), "0%", 44, kMiddle, {350, -80}, {190, 70});
    sim->percentageText->color = kInk;

    Image* banner = AddImage("stepTextGo", play->transform(), "art/ui/popup_frame.png", kMiddle, {0, 250}, {900, 220});
    sim->stepTextGo = banner->gameObject();
    sim->stepText = AddText("stepText", banner->transform(), "Let's clean this grave!", 56, kMiddle, {0, 0}, {820, 160});
    sim->stepText->color = kInk;  // the banner is cream: white words vanish on it

    sim->progressText = AddText("progressText", play->transform(), "", 84, kMiddle, {0, 420}, {900, 140});
    sim->progressText->color = kInk;
    sim->progressTextAnim = sim->progressText->gameObject()->AddComponent<Animator>();
    // The text goes with its pop: left on screen it would sit over the next step and its panel.
    AnimationClip show = AnimationClip::Pop("show", 0.5f, 1.35f);
    show.tracks.push_back({AnimationClip::Property::Alpha, {{0.0f, 1.0f}, {0.4f, 1.0f}, {0.5f, 0.0f}}});
    sim->progressTextAnim->AddClip(std::move(show));
    sim->progressTextStrings = level.progressTextStrings;

    Button* next = AddButton("nextStepBtnGo", play->transform(), "art/ui/button_wide.png", "Skip", {1.0f, 0.0f},
                             {-230, 640}, {380, 130});
    next->onClick.Bind(sim, &SimController::OnClickNextStep);
    sim->nextStepBtnGo = next->gameObject();
    Button* nextButton = AddButton("nextButtonGo", play->transform(), "art/ui/button_wide.png", "", {1.0f, 0.0f},
                                   {-230, 800}, {380, 130});
    sim->nextButtonGo = nextButton->gameObject();
    sim->nextBtnText = AddText("nextBtnText", nextButton->transform(), "Next", 48, kMiddle, {0, 0}, {340, 110});
    sim->nextBtnText->color = kButtonInk;
    nextButton->onClick.Bind(sim, &SimController::OnClickNextStep);
    Button* autoBtn = AddButton("autoCompleteBtnGo", play->transform(), "art/ui/button_wide.png", "Auto-clean",
                                {0.0f, 0.0f}, {230, 640}, {380, 130});
    autoBtn->onClick.Bind(sim, &SimController::OnClickAutoComplete);
    autoBtn->gameObject()->AddComponent<AutoCompleteHold>();
    sim->autoCompleteBtnGo = autoBtn->gameObject();

    // What each step shows while it is chosen: the tool screens, then the decoration screens.
    sim->stepUIGos = BuildToolScreens(sim, play->transform());
    for (GameObject* screen : BuildDecorationScreens(sim, play->transform(), level)) sim->stepUIGos.push_back(screen);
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
    // The scene's pictures (backdrops, stone, dirt, tools) decode side by side while it is put
    // together, and the grave's position map is built meanwhile; the backdrops, the largest and
    // the first waited for, begin first.
    // A level that names its backdrop shows that one; else the backdrop picks a cemetery.
    const std::vector<std::string> backdrops =
        level.look.backdrop.empty() ? BackdropPictures() : std::vector<std::string>{level.look.backdrop};
    std::vector<std::string> pictures;
    for (const std::string& picture : backdrops) pictures.push_back(ContentPath(picture));
    SceneCache().Preload(pictures);
    StartCleaningRig(level, ContentDir());
    BuildBackdrop(backdrops);
    BuildCamera();
    BuildAudioManager();
    CleaningRig rig = BuildCleaningRig(level, ContentDir());
    SimController* sim = rig.sim;
    WireInterface(sim, level);
    BuildParticles(sim, rig);

    // The level's shared screens above the play interface; the settings panel last, on top.
    Transform* overlay = AddCanvas("OverlayCanvas", 10);
    BuildPopups(overlay);
    GameObject* settingsGo = nullptr;
    BuildSettings(overlay, settingsGo);
    BuildGraveWait();
    BuildLevelFlow(sim, settingsGo);
    // What the build read and no longer holds (the stones before their carving) is let go now.
    AssetCache::Get().Trim();
}

}  // namespace gamescenes
