// The level's step machine: scraping, brushing and washing (steps 0-2), then the decoration steps
// (3, and 4 or 5), then the hand-over to the completion screen. Game layer, cleaning. Owns the
// step number and indicator, each step's start and end, the interstitial between steps, the swap to
// the clean grave, the progress bar fed by the paint counters, and the automatic completions.
// Scene references are set by the scene assembly; missing authored entries are logged and skipped.
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "game/cleaning/LastSpots.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class ChangeCounter;
class Image;
class MeshFilter;
class ParticleSystem;
class ScreenPainter;
class SphereBrush;
class SpriteRenderer;
class Text;
}  // namespace engine
class AudioManager;
class CandlesManager;
class DragDropCandle;
class DragDropFlower;
class FlowersManager;
class ToolsManager;
struct SaveState;

class SimController : public engine::Behaviour {
public:
    static SimController* instance;

    engine::MeshFilter* meshFilter = nullptr;
    std::vector<engine::MeshPtr> meshes;
    engine::SphereBrush* paintSphere = nullptr;
    std::vector<engine::GameObject*> stepGos;
    std::vector<engine::GameObject*> stepUIGos;
    int currentStep = 0;
    std::vector<engine::ChangeCounter*> changeCounters;
    std::vector<float> changeRefs;
    std::vector<engine::Image*> progressImgs;
    engine::GameObject* stepTextGo = nullptr;
    engine::Text* stepText = nullptr;
    engine::Text* percentageText = nullptr;
    bool canDoTask = false;
    bool taskStarted = false;
    std::vector<engine::ScreenPainter*> screenPainters;
    std::vector<engine::GameObject*> graveObjs;
    std::vector<engine::GameObject*> canvasGos;
    engine::GameObject* progressBarGo = nullptr;
    engine::GameObject* tools = nullptr;
    engine::Animator* progressTextAnim = nullptr;
    engine::Text* progressText = nullptr;
    std::vector<std::string> progressTextStrings;
    bool showProgressText = false;

private:
    float progressAmt = 0.0f;

public:
    int maxSteps = 0;
    engine::GameObject* nextButtonGo = nullptr;
    engine::GameObject* nextStepBtnGo = nullptr;
    engine::Text* nextBtnText = nullptr;
    ToolsManager* toolsManager = nullptr;
    FlowersManager* flowersManager = nullptr;
    engine::Prefab spawnedFlowerPrefab;
    std::vector<engine::SpriteRenderer*> flowersSpriteRenderer;
    std::vector<engine::Transform*> flowersTargetTransforms;
    int flowersPlaced = 0;

private:
    int flowerSelected = 0;
    std::vector<engine::Ref<DragDropFlower>> dragDropFlowers;

public:
    CandlesManager* candlesManager = nullptr;
    engine::Prefab spawnedCandlePrefab;
    engine::SpriteRenderer* candleSpriteRenderer = nullptr;
    std::vector<engine::Transform*> candleTargetTransforms;
    int candlesPlaced = 0;

private:
    int candleSelected = 0;
    std::vector<engine::Ref<DragDropCandle>> dragDropCandles;

public:
    int lastStepIndex = 0;
    std::vector<engine::Image*> stepImgs;
    std::vector<engine::SpritePtr> stepImgSprites;
    engine::ParticleSystem* stepCompleteParticles = nullptr;
    engine::GameObject* finishGo = nullptr;

private:
    engine::RoutineHandle autoCompleteCo;

public:
    bool autoCompleteOn = false;
    engine::GameObject* autoCompleteBtnGo = nullptr;

private:
    bool isAutoCompletePressed = false;
    int w = 0;
    int h = 0;
    engine::Camera* cam = nullptr;
    // Set when the finish routine starts: steps no longer move on (a late skip or confirm would
    // finish the level again).
    bool levelFinished = false;
    // The last dirty texels of a step glow while the finger rests (past 80 %).
    LastSpots lastSpots;

public:
    // Where a newly chosen flower or candle appears, before the player drags it; authored per level.
    glm::vec3 decorationSpawn{0.0f, 3.0f, 3.0f};

    // Tool lists and the level scene's buttons.
    void OnClickScrape(int index);
    void OnClickBrush(int index);
    void OnClickWater(int index);
    void NextStep();
    // Decoration steps: a choice (0 goes on without one) and the confirmation.
    void OnClickFlower(int index);
    void OnFlowerPlaced();
    void OnClickCandle(int index);
    void OnCandlePlaced();
    void OnClickNextStep();
    void ShowStepCompTextAndParticles();

    // Finishing a cleaning step at once, or with a sweep over three seconds.
    void ScrapeAutoComplete();
    void BrushAutoComplete();
    void CleanAutoComplete();
    void ScrapeACTD();
    void BrushACTD();
    void CleanACTD();
    void AutoCompletePresssedDown();
    void AutoCompletePresssedUp();
    // The auto-complete button (shown past half the bar with the setting on): the step's sweep.
    void OnClickAutoComplete();

    // Timed routines.
    engine::Routine Init();
    engine::Routine StepTextCo();
    engine::Routine StepCompleteShowAd();
    engine::Routine StepCompleteCo();
    engine::Routine Finish();
    engine::Routine SkipScraping();
    engine::Routine ScrapeAutoCompleteTD();
    engine::Routine BrushAutoCompleteTD();
    engine::Routine CleanAutoCompleteTD();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Read-only views for the level's other screens and for checks.
    float progress() const { return progressAmt; }
    bool autoCompletePressed() const { return isAutoCompletePressed; }
    bool autoCompleteRunning() const;
    const LastSpots& lastSpotsGlow() const { return lastSpots; }
    static std::string PercentLabel(float fill);
    const std::vector<engine::Ref<DragDropFlower>>& flowers() const { return dragDropFlowers; }
    const std::vector<engine::Ref<DragDropCandle>>& candles() const { return dragDropCandles; }
    int chosenFlower() const { return flowerSelected; }
    int chosenCandle() const { return candleSelected; }

private:
    void LevelStart();
    void SetIcon(int index, int picture);
    void SetFill(int step, float fill);
    float Fill(int step) const;
    // The bar on show is the step's own, from the bar's left end: the others lie under it and are
    // hidden, so an earlier step's full bar never reads as part of this one's figure.
    void ShowStepBar(int step);
    engine::ScreenPainter* Painter(int step) const;
    // x, y: pixels of the current rendering resolution from the bottom-left corner, as the
    // completions lay out their points (the engine's screen points are from the top-left).
    void PaintForCompletion(int step, float x, float y);
    void SetReducedResolution();
    void SetFullResolution();
    void StopAutoComplete();
    void StartSweep(engine::Routine sweep);
    void PickTool(int SaveState::*selected, int index);
    void TakeBrushingStartReference();
    void PlaySound(engine::AudioSource* AudioManager::*sound);
    bool DecorationStepOpen() const;
    template <class Drag>
    Drag* SpawnDecoration(const engine::Prefab& prefab, const engine::SpritePtr& picture,
                          const std::vector<engine::Transform*>& targets, int placed);
};
