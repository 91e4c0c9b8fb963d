/*
 * Runs one grave-cleaning level as a numbered sequence: steps 0 to 2 are scraping, brushing and
 * washing, and later ones place flowers or candles. LevelStart resets the scene, and StepTextCo
 * opens a step after a pause by raising canDoTask. Update then turns the step's change counter
 * into a bar fill, and a nearly full bar, a skip button or a timed sweep completes the step. Each
 * of these ends in NextStep, which closes the current step and either starts the next pause or
 * begins Finish. canDoTask, currentStep and levelFinished are shared by the routines, so code that
 * resumes after a wait must expect them to have changed.
 */
#include "game/cleaning/SimController.h"
#include <algorithm>
#include <cmath>
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Prefab.h"
#include "game/cleaning/DragDropCandle.h"
#include "game/cleaning/DragDropFlower.h"
#include "game/cleaning/DragPlane.h"
#include "game/cleaning/ToolsManager.h"
#include "game/progression/BeforeAfter.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "game/services/NorvaManager.h"
#include "game/shop/CandlesManager.h"
#include "game/shop/FlowersManager.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "publisher/NorvaAnalyticsService.h"

using namespace engine;

SimController* SimController::instance = nullptr;

namespace {

// Authored arrays may be short (a configuration error of the level scene); a missing entry
// reads as nothing so the level goes on instead of crashing.
template <class T>
T Entry(const std::vector<T>& list, int index) {
    // T{} is a null pointer for the pointer lists used here, so callers test the result instead of
    // the index. Negative indexes are covered too.
    if (index < 0 || index >= static_cast<int>(list.size())) return T{};
    return list[static_cast<size_t>(index)];
}

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// Takes a component rather than its object, so lists of images, transforms and renderers can be
// switched without a null check at each call.
template <class C>
void ShowOwner(C* component, bool value) {
    if (component && component->gameObject()) component->gameObject()->SetActive(value);
}

// Only reports. The level still starts with a short list, and later reads through Entry get
// nothing for the missing places.
void CheckSize(const char* field, size_t have, size_t need) {
    if (have < need)
        Debug::LogError(std::string("SimController: ") + field + " needs " + std::to_string(need) + " entries, has " +
                        std::to_string(have));
}

// The picture of catalogue item index; an index the catalogue lacks is a configuration error.
template <class Record>
SpritePtr PictureOf(const std::vector<Record>& items, Picture Record::*picture, int index, const char* kind) {
    // Index 0 is refused along with negatives and overruns, because the flower and candle buttons
    // use 0 for going on without a decoration.
    if (index > 0 && index < static_cast<int>(items.size())) return (items[static_cast<size_t>(index)].*picture).sprite;
    Debug::LogError(std::string("SimController: the ") + kind + " catalogue has no item " + std::to_string(index));
    return nullptr;
}

// Points at the manager's live state, not a copy, so a later read sees changes made meanwhile. It
// is null without a save manager.
SaveState* Record() { return SaveManager::Instance ? &SaveManager::Instance->state : nullptr; }
// Without a save record the level counts as 1, which selects the washing-only path.
int PlayerLevel() { return Record() ? Record()->playerLevel : 1; }

}  // namespace

void SimController::Awake() { instance = this; }

// The pointer is cleared only if it still names this controller, so one that woke later and took
// its place stays registered.
void SimController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SimController::OnEnable() { LevelStart(); }

void SimController::LevelStart() {
    CheckSize("screenPainters", screenPainters.size(), 3);
    CheckSize("progressImgs", progressImgs.size(), 3);
    CheckSize("changeCounters", changeCounters.size(), 3);
    // Six entries are two per cleaning step: step s measures from entry 2s (empty bar) to entry 2s
    // + 1 (full bar). Washing, step 2, therefore uses entries 4 and 5.
    CheckSize("changeRefs", changeRefs.size(), 6);
    CheckSize("stepImgSprites", stepImgSprites.size(), 3);
    CheckSize("graveObjs", graveObjs.size(), 2);
    CheckSize("canvasGos", canvasGos.size(), 2);
    CheckSize("meshes", meshes.size(), 2);

    autoCompleteOn = false;
    // The setting holds from level to level: the copy is cleared, then taken from the record.
    if (Record()) autoCompleteOn = Record()->autoComplete;
    Show(autoCompleteBtnGo, false);
    lastSpots.Stop();
    isAutoCompletePressed = false;
    Show(nextStepBtnGo, false);

    currentStep = 0;
    levelFinished = false;
    // Level 2 starts on step 0 too, but SkipScraping completes that step about a tenth of a second
    // later, so the player's first work is brushing.
    if (PlayerLevel() == 1) currentStep = 2;  // the first level is washing only
    else if (PlayerLevel() == 2) StartCoroutine(SkipScraping());

    for (GameObject* go : stepGos) Show(go, false);
    for (GameObject* go : stepUIGos) Show(go, false);
    for (Image* img : stepImgs) ShowOwner(img, false);

    for (int s = 0; s < static_cast<int>(progressImgs.size()); ++s) SetFill(s, 0.0f);
    ShowStepBar(currentStep);
    if (percentageText) percentageText->text = PercentLabel(0.0f);

    progressAmt = 0.0f;
    // Stays off until StepTextCo opens the step. Until then Update measures nothing and the tool
    // under the finger does not move.
    canDoTask = false;
    taskStarted = false;
    for (ScreenPainter* p : screenPainters)
        if (p) p->doPaint = false;

    Show(Entry(graveObjs, 0), true);
    Show(Entry(graveObjs, 1), false);
    Show(Entry(canvasGos, 0), true);
    Show(Entry(canvasGos, 1), false);
    Show(tools, true);
    Show(progressBarGo, true);
    Show(finishGo, false);

    flowersPlaced = 0;
    for (Transform* t : flowersTargetTransforms) ShowOwner(t, false);
    for (SpriteRenderer* r : flowersSpriteRenderer) ShowOwner(r, false);
    dragDropFlowers = {};
    candlesPlaced = 0;
    for (Transform* t : candleTargetTransforms) ShowOwner(t, false);
    ShowOwner(candleSpriteRenderer, false);
    dragDropCandles = {};

    showProgressText = true;
    Show(nextButtonGo, false);
    if (nextBtnText) nextBtnText->text = "Next";

    StartCoroutine(StepTextCo());
    StartCoroutine(Init());

    if (meshFilter && Entry(meshes, 0)) meshFilter->SetMesh(Entry(meshes, 0));
    // These must hold the full size: the reduced size is worked out from them and
    // SetFullResolution returns to them. A value taken while a sweep has the screen reduced would
    // make the small size permanent.
    w = SaveManager::Instance ? SaveManager::Instance->w : 0;
    h = SaveManager::Instance ? SaveManager::Instance->h : 0;
    if (w <= 0 || h <= 0) {
        // Without a measured start-up size, restoring "full" would shrink the screen to nothing.
        Debug::LogWarning("SimController: no start-up screen size; using the current resolution");
        w = Screen::width();
        h = Screen::height();
    }

    cam = Camera::main();
    if (cam) {
        // Only the tilt is set to 8.5 degrees; the scene's own heading and roll are kept.
        glm::vec3 e = cam->transform()->localEulerAngles();
        cam->transform()->SetLocalEulerAngles({8.5f, e.y, e.z});
    }
}

Routine SimController::Init() {
    // Waits out the frame in which LevelStart hides the step icons, then shows them. Picture 0
    // marks a step to come, 1 the current one and 2 a finished one.
    co_await NextFrame();
    for (int i = 0; i < maxSteps; ++i) {
        ShowOwner(Entry(stepImgs, i), true);
        SetIcon(i, 0);
    }
    SetIcon(currentStep, 1);
    // Icons of steps the player will not work on are hidden: scraping and brushing on level 1,
    // scraping on level 2.
    if (PlayerLevel() == 1) {
        ShowOwner(Entry(stepImgs, 0), false);
        ShowOwner(Entry(stepImgs, 1), false);
    } else if (PlayerLevel() == 2) {
        ShowOwner(Entry(stepImgs, 0), false);
    }
    co_await Wait(1.0);
    const SaveState* s = Record();
    if (!s) co_return;
    const LevelsScriptable* levels = MenuManager::instance ? MenuManager::instance->levelsScriptable : nullptr;
    // Resting after the last grave, the scene under the menu is no mission of the player's.
    if (levels && MenuManager::Resting(*s, *levels)) co_return;
    if (s->isBonusLevel) {
        // A selection outside the bonus list gives an empty name, but the event is still sent. The
        // index is stored from zero and reported from one, so selection 2 goes out as ID 3.
        const int sel = s->selectedBonusLev;
        std::string levName = levels && sel >= 0 && sel < static_cast<int>(levels->bonusLevels.size())
                                  ? levels->bonusLevels[static_cast<size_t>(sel)].levName
                                  : "";
        norva::NorvaAnalyticsService::LogCustomEvent(
            "specialLevelStarted", {{"lastMissionID", s->playerLevel - 1},
                                    {"specialLevelID", s->selectedBonusLev + 1},
                                    {"specialLevelName", levName},
                                    {"CoinBalance", s->karmaPts}});
    } else {
        norva::NorvaAnalyticsService::MissionStarted(s->playerLevel,
                                                     {{"missionStartedType", "new"}, {"CoinBalance", s->karmaPts}});
    }
}

// Opens whatever step is current once the two-second pause is over. Cleaning steps also get their
// bar, painters and canDoTask; a decoration step needs only its controls, whose active state is
// what DecorationStepOpen tests.
Routine SimController::StepTextCo() {
    co_await Wait(2.0);
    PlaySound(&AudioManager::startStep);
    Show(stepTextGo, false);
    Show(Entry(stepUIGos, currentStep), true);
    Show(Entry(stepGos, currentStep), true);
    // The saved tools are selected again at each step, after the step's objects have been shown.
    if (toolsManager && Record()) {
        toolsManager->SelectScrape(Record()->selectedScrape);
        toolsManager->SelectBrush(Record()->selectedBrush);
        toolsManager->SelectWater(Record()->selectedHose);
    }
    if (currentStep <= 2) {
        // The finished step's full bar stayed through the cheer; the new step starts empty.
        ShowStepBar(currentStep);
        if (percentageText) percentageText->text = PercentLabel(Fill(currentStep));
        canDoTask = true;
        for (ScreenPainter* p : screenPainters)
            if (p) p->doPaint = true;
        showProgressText = true;
        // Must come before the first measurement of brushing, which Update can make as soon as
        // canDoTask is on and the tool has been used.
        if (currentStep == 1) TakeBrushingStartReference();
    }
}

void SimController::TakeBrushingStartReference() {
    ChangeCounter* scraping = Entry(changeCounters, 0);
    if (!scraping || changeRefs.size() < 3) return;
    // One count becomes both the end of scraping (entry 1) and the start of brushing (entry 2), so
    // brushing is measured from what scraping really left. With 5200 here and an end reference of
    // 200, a brushing count of 2700 gives (2700 - 5200) / (200 - 5200) = 0.5.
    changeRefs[1] = changeRefs[2] = static_cast<float>(scraping->count);
}

void SimController::NextStep() {
    // Once the level is finishing there is no step to end: a late skip or confirm must not pay
    // the level out a second time.
    if (levelFinished) return;
    // Stopping the sweep comes before currentStep moves on. The sweeps paint with the current
    // step's painter, so one left running would start cleaning the next step.
    StopAutoComplete();
    lastSpots.Stop();
    Show(nextStepBtnGo, false);
    Show(autoCompleteBtnGo, false);
    isAutoCompletePressed = false;
    Show(nextButtonGo, false);

    currentStep += 1;
    // The routine reads currentStep only after its own one-second wait, so it sees the number left
    // by the jump to the last decoration step further down.
    StartCoroutine(StepCompleteShowAd());
    if (currentStep == 3) {
        Show(progressBarGo, false);
        Show(Entry(graveObjs, 0), false);
        Show(Entry(graveObjs, 1), true);  // the clean grave replaces the dirty one
    } else if (currentStep == 2) {
        if (meshFilter && Entry(meshes, 1)) meshFilter->SetMesh(Entry(meshes, 1));
    }
    // The test uses the plainly incremented number, before any jump to the last decoration step.
    // levelFinished is set before Finish starts, so a further NextStep or decoration confirmation
    // is turned away at once.
    if (currentStep > maxSteps - 1) {
        levelFinished = true;
        StartCoroutine(Finish());
        return;
    }

    // The last decoration is step 4 up to level 6, and 4 or 5 at random afterwards. With
    // lastStepIndex 0 it directly follows washing and step 3 is left out; otherwise step 3 is
    // played first and the jump is made when the count reaches 4.
    const int finalStep = PlayerLevel() <= 6 ? 4 : Random::Range(4, 6);
    if (currentStep == 3 && lastStepIndex == 0) currentStep = finalStep;
    else if (currentStep == 4 && lastStepIndex != 0) currentStep = finalStep;

    for (GameObject* go : stepGos) Show(go, false);
    for (GameObject* go : stepUIGos) Show(go, false);

    // Steps 4 and 5 share icon 4.
    const int shown = std::min(currentStep, 4);
    for (int i = 0; i < maxSteps; ++i) SetIcon(i, i < shown ? 2 : 0);
    SetIcon(shown, 1);

    canDoTask = false;
    taskStarted = false;
    // Update measures only while progressAmt is not above the bar's fill. An old value such as 0.9
    // kept against the new step's empty bar would hold that bar at zero for good.
    progressAmt = 0.0f;
    for (ScreenPainter* p : screenPainters)
        if (p) p->doPaint = false;
    StartCoroutine(StepTextCo());
}

Routine SimController::StepCompleteShowAd() {
    co_await Wait(1.0);
    const SaveState* s = Record();
    const int step = currentStep;
    const char* location = nullptr;
    // The number is already that of the following step, so 1 means scraping has just ended. Level
    // 2 is left out because scraping was completed there without the player.
    if (step == 1 && (!s || s->playerLevel != 2)) location = "scrapeStepCompleted";
    else if (step == 2) location = "brushStepCompleted";
    else if (step == 3 && s && s->levelUnlocked >= 3) location = "waterStepCompleted";
    if (!location) co_return;
    // The level goes on whether or not an advertisement shows.
    if (NorvaManager::Instance) NorvaManager::Instance->ShowInterstitialAd(location, [] {});
    else Debug::LogWarning(std::string("SimController: no ad facade for the interstitial \"") + location + "\"");
}

Routine SimController::StepCompleteCo() {
    // A sweep finishes the step it was started in; if that step already ended another way (a
    // skip button), completing "again" would skip the next step unseen.
    const int startedIn = currentStep;
    // Three seconds is all the time a sweep gets. One still running then is stopped, the screen
    // size is restored and the bar is set to full regardless of the measured count.
    co_await Wait(3.0);
    StopAutoComplete();
    if (currentStep != startedIn) co_return;
    SetFill(currentStep, 1.0f);
    if (!progressTextStrings.empty() && progressText)
        progressText->text = progressTextStrings[static_cast<size_t>(Random::Range(0, static_cast<int>(progressTextStrings.size())))];
    if (progressTextAnim) progressTextAnim->SetTrigger("show");
    PlaySound(&AudioManager::stepComplete);
    if (stepCompleteParticles) stepCompleteParticles->Play();
    NextStep();
}

Routine SimController::Finish() {
    canDoTask = false;
    lastSpots.Stop();
    for (ScreenPainter* p : screenPainters)
        if (p) p->doPaint = false;
    co_await NextFrame();
    // The clean grave is shown and the tools are hidden before BeforeAfter is called, so it finds
    // the finished scene. The finish screen comes last.
    Show(Entry(graveObjs, 0), false);
    Show(Entry(graveObjs, 1), true);
    Show(Entry(canvasGos, 0), false);
    Show(Entry(canvasGos, 1), true);
    Show(tools, false);
    Show(finishGo, true);
    if (BeforeAfter::instance) BeforeAfter::instance->TakeAfter();
    if (LevelController::instance) LevelController::instance->FinishScreen();
    else Debug::LogWarning("SimController: no level controller to show the finish screen");
}

Routine SimController::SkipScraping() {
    // LevelStart starts this routine halfway through its resets. The delay places the completion
    // after them, so they cannot undo the move to brushing.
    co_await Wait(0.1);
    ScrapeAutoComplete();
}

void SimController::OnClickScrape(int index) {
    PickTool(&SaveState::selectedScrape, index);
    if (toolsManager) toolsManager->SelectScrape(index);
}

void SimController::OnClickBrush(int index) {
    PickTool(&SaveState::selectedBrush, index);
    if (toolsManager) toolsManager->SelectBrush(index);
}

void SimController::OnClickWater(int index) {
    PickTool(&SaveState::selectedHose, index);
    if (toolsManager) toolsManager->SelectWater(index);
}

// What picking any tool does before the tool manager hears of it.
void SimController::PickTool(int SaveState::*selected, int index) {
    PlaySound(&AudioManager::btnClick);
    if (SaveManager::Instance) {
        // The member pointer picks which of the three saved selections to write, letting the
        // scrape, brush and water buttons share this code. The choice is stored before the tools
        // manager is told.
        SaveManager::Instance->state.*selected = index;
        SaveManager::Instance->UpdateState();
    }
    Show(Entry(stepGos, currentStep), true);
    Show(Entry(stepUIGos, currentStep), false);
    // Picking a tool makes a cleaning step workable at once. Decoration steps skip this, since
    // they have no painter or bar to run.
    if (currentStep <= 2) {
        canDoTask = true;
        for (ScreenPainter* p : screenPainters)
            if (p) p->doPaint = true;
        showProgressText = true;
    }
}

// --- decorations --------------------------------------------------------------------------------

void SimController::OnClickFlower(int index) {
    PlaySound(&AudioManager::btnClick);
    if (index == 0) {
        // Going on without flowers takes away every flower of the level, earlier steps' too.
        for (auto& flower : dragDropFlowers) ShowOwner(flower.Get(), false);
        // Declining counts as a confirmation, so flowersPlaced still rises and a flower in a later
        // step aims at the next authored spot.
        OnFlowerPlaced();
        return;
    }
    Show(Entry(stepGos, currentStep), false);
    flowerSelected = index;
    const SpritePtr picture = flowersManager && flowersManager->flowersScriptable
                                  ? PictureOf(flowersManager->flowersScriptable->flowersData, &FlowersData::flower, index, "flower")
                                  : nullptr;
    // The count of confirmed flowers serves as the target index: the first flower takes spot 0
    // and, once that is confirmed, the next takes spot 1.
    if (auto* flower = SpawnDecoration<DragDropFlower>(spawnedFlowerPrefab, picture, flowersTargetTransforms, flowersPlaced))
        dragDropFlowers.emplace_back(flower);
    if (PlayerLevel() == 4 && flowersManager) flowersManager->ShowT();
}

void SimController::OnFlowerPlaced() {
    if (!DecorationStepOpen()) return;
    flowersPlaced += 1;
    // Flowers from earlier steps stay in the list, so each confirmation locks them again along
    // with the new one.
    for (auto& flower : dragDropFlowers)
        if (DragDropFlower* f = flower.Get()) f->TurnOffMove();
    // A level has at most three flower confirmations.
    if (flowersPlaced >= 1 && flowersPlaced <= 3) {
        PlaySound(&AudioManager::stepComplete);
        if (stepCompleteParticles) stepCompleteParticles->Play();
        NextStep();
    }
}

void SimController::OnClickCandle(int index) {
    if (index == 0) {
        for (auto& candle : dragDropCandles) ShowOwner(candle.Get(), false);
        OnCandlePlaced();
        return;
    }
    PlaySound(&AudioManager::btnClick);
    Show(Entry(stepGos, currentStep), false);
    candleSelected = index;
    const SpritePtr picture = candlesManager && candlesManager->candlesScriptable
                                  ? PictureOf(candlesManager->candlesScriptable->candlesData, &CandlesData::candle, index, "candle")
                                  : nullptr;
    if (auto* candle = SpawnDecoration<DragDropCandle>(spawnedCandlePrefab, picture, candleTargetTransforms, candlesPlaced))
        dragDropCandles.emplace_back(candle);
}

void SimController::OnCandlePlaced() {
    if (!DecorationStepOpen()) return;
    candlesPlaced += 1;
    for (auto& candle : dragDropCandles)
        if (DragDropCandle* c = candle.Get()) c->TurnOffMove();
    NextStep();
}

// A decoration step takes one confirmation: its controls are live only from the moment the step
// opens until it ends, so a second press (or a press during the pause between steps) would
// otherwise end the next step unseen.
bool SimController::DecorationStepOpen() const {
    if (levelFinished) return false;
    // NextStep hides these controls and StepTextCo shows them about two seconds later. Their own
    // active flag therefore tells an open step from the pause, and a missing entry counts as
    // closed.
    GameObject* controls = Entry(stepUIGos, currentStep);
    return controls && controls->activeSelf();
}

// Shared by flowers and candles, which differ only in prefab, picture and target list. It returns
// null when the prefab is missing or lacks the drag behaviour, and callers then record nothing.
template <class Drag>
Drag* SimController::SpawnDecoration(const Prefab& prefab, const SpritePtr& picture,
                                     const std::vector<Transform*>& targets, int placed) {
    if (!prefab) {
        Debug::LogError("SimController: no decoration template in this level scene");
        return nullptr;
    }
    GameObject* copy = Instantiate(prefab);
    Drag* drag = copy ? copy->GetComponent<Drag>() : nullptr;
    if (!drag) {
        Debug::LogError("SimController: the decoration template carries no drag behaviour");
        return nullptr;
    }
    if (auto* sprite = copy->GetComponent<SpriteRenderer>()) sprite->sprite = picture;
    // Repeated confirms can count past the authored spots; nothing reads the spot, so none is set.
    if (placed >= 0 && placed < static_cast<int>(targets.size())) drag->desiredPosTransform = targets[static_cast<size_t>(placed)];
    copy->transform()->SetPosition(decorationSpawn);
    // Sorting uses the spawn height, so the new copy is layered correctly before it is first
    // dragged.
    DragPlane::SortByHeight(copy->GetComponent<SpriteRenderer>(), decorationSpawn.y);
    return drag;
}

void SimController::OnClickNextStep() {
    if (currentStep < 0 || currentStep > 2) return;
    if (stepCompleteParticles) stepCompleteParticles->Play();
    if (currentStep == 0) ScrapeAutoComplete();
    else if (currentStep == 1) BrushAutoComplete();
    else CleanAutoComplete();
}

void SimController::ShowStepCompTextAndParticles() {
    showProgressText = false;
    if (!progressTextStrings.empty() && progressText)
        progressText->text = progressTextStrings[static_cast<size_t>(Random::Range(0, static_cast<int>(progressTextStrings.size())))];
    if (progressTextAnim) progressTextAnim->SetTrigger("show");
    PlaySound(&AudioManager::stepComplete);
    if (stepCompleteParticles) stepCompleteParticles->Play();
}

void SimController::Update() {
    if (!canDoTask || currentStep > 2 || currentStep < 0) {
        lastSpots.Stop();
        return;
    }
    // The step is held in a local because a completion below calls NextStep, which changes
    // currentStep before this method returns.
    const int s = currentStep;
    Image* bar = Entry(progressImgs, s);
    ChangeCounter* counter = Entry(changeCounters, s);
    if (!bar || !counter || static_cast<int>(changeRefs.size()) < 2 * s + 2) return;
    const float a = changeRefs[static_cast<size_t>(2 * s)];
    const float b = changeRefs[static_cast<size_t>(2 * s + 1)];

    // progressAmt repeats the fill read back from the bar, so the two are normally equal and
    // measuring goes on. Work counts only after taskStarted, which the tool sets while the finger
    // is down; before that the bar is held at zero.
    if (!(progressAmt > bar->fillAmount())) {
        if (taskStarted) {
            // The formula works whether the count rises or falls. From 1000 down to 200, a count
            // of 600 gives (600 - 1000) / (200 - 1000) = 0.5. Equal references divide by zero,
            // which SetFill turns into an empty bar.
            SetFill(s, (static_cast<float>(counter->count) - a) / (b - a));
            progressAmt = bar->fillAmount();
        } else {
            SetFill(s, 0.0f);
        }
    }
    if (percentageText) percentageText->text = PercentLabel(bar->fillAmount());

    // With the setting on, the second half of the bar can be left to the step's own sweep.
    Show(autoCompleteBtnGo, autoCompleteOn && static_cast<double>(bar->fillAmount()) > 0.5);
    const ScreenPainter* painter = Painter(s);
    lastSpots.Tick(bar->fillAmount(), Input::GetMouseButton(0) || Input::GetMouseButtonDown(0), Time::deltaTime(),
                   counter, painter ? painter->surface : nullptr);

    // Widened, so a single-precision 0.9 (slightly below) does not count.
    if (static_cast<double>(bar->fillAmount()) >= 0.9) {
        Show(Entry(stepUIGos, s), false);
        // Past the threshold the step waits for the finger to lift, so a stroke is not cut short;
        // a completely full bar ends it at once. NextStep switches canDoTask off, which keeps the
        // next frame from completing again.
        if (Input::GetMouseButtonUp(0) || bar->fillAmount() == 1.0f) {
            ShowStepCompTextAndParticles();
            if (s == 0) ScrapeAutoComplete();
            else if (s == 1) BrushAutoComplete();
            else CleanAutoComplete();
        }
    }
}

// --- completion ---------------------------------------------------------------------------------

void SimController::ScrapeAutoComplete() {
    // The screen is reduced first because the centre point is computed from the current screen
    // size. One wide dab at that point finishes the step, and the step number is saved since
    // NextStep advances it.
    SetReducedResolution();
    const int step = currentStep;
    if (ScreenPainter* p = Painter(step); p && p->brush) p->brush->radius = 20.0f;
    PaintForCompletion(step, static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2));
    SetFill(step, 1.0f);
    NextStep();
    SetFullResolution();
}

void SimController::BrushAutoComplete() {
    SetReducedResolution();
    const int step = currentStep;
    ScreenPainter* p = Painter(step);
    if (p && p->brush) p->brush->radius = 5.0f;
    // Covers the screen with a 50-pixel grid of small dabs in random sizes. At 216 by 384 that is
    // 5 columns by 8 rows, 40 dabs, all painted within this call.
    for (int x = 0; x < Screen::width(); x += 50)
        for (int y = 0; y < Screen::height(); y += 50) {
            if (p && p->brush) p->brush->radius = Random::Range(3.0f, 5.0f);
            PaintForCompletion(step, static_cast<float>(x), static_cast<float>(y));
        }
    SetFill(step, 1.0f);
    SetFullResolution();
    NextStep();
}

void SimController::CleanAutoComplete() {
    SetReducedResolution();
    const int step = currentStep;
    if (ScreenPainter* p = Painter(step); p && p->brush) p->brush->radius = 100.0f;
    PaintForCompletion(step, static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2));
    // The bar is not filled here: leaving washing brings the count to 3, where NextStep hides the
    // whole progress bar.
    NextStep();
    SetFullResolution();
}

void SimController::ScrapeACTD() { StartSweep(ScrapeAutoCompleteTD()); }
void SimController::BrushACTD() { StartSweep(BrushAutoCompleteTD()); }
void SimController::CleanACTD() { StartSweep(CleanAutoCompleteTD()); }

// An earlier sweep is stopped first, as autoCompleteCo can track only one. The completion timer is
// separate and is not stopped with the sweep, which is why it compares step numbers when it wakes.
void SimController::StartSweep(Routine sweep) {
    StopAutoComplete();
    autoCompleteCo = StartCoroutine(std::move(sweep));
    StartCoroutine(StepCompleteCo());
}

Routine SimController::ScrapeAutoCompleteTD() {
    SetReducedResolution();
    for (int x = 0; x < Screen::width(); x += 20) {
        for (int y = 0; y < Screen::height(); y += 20)
            PaintForCompletion(currentStep, static_cast<float>(x), static_cast<float>(y));
        // Spreads the work over frames: column 0 is painted alone, then two 20-pixel columns per
        // frame. Without the yield the whole screen would be painted in one frame and no sweep
        // would be seen.
        if (x % 40 == 0) co_await NextFrame();
    }
    SetFullResolution();
}

Routine SimController::BrushAutoCompleteTD() {
    SetReducedResolution();
    for (int y = 0; y < Screen::height(); y += 20) {
        // A new radius for each row varies the width of the brushed bands. With 20-pixel rows and
        // a yield at multiples of 80, four rows are painted per frame after the first.
        if (ScreenPainter* p = Painter(currentStep); p && p->brush) p->brush->radius = Random::Range(3.0f, 5.0f);
        for (int x = 0; x < Screen::width(); x += 20)
            PaintForCompletion(currentStep, static_cast<float>(x), static_cast<float>(y));
        if (y % 80 == 0) co_await NextFrame();
    }
    SetFullResolution();
}

Routine SimController::CleanAutoCompleteTD() {
    SetReducedResolution();
    // Counts down from the screen height, which PaintForCompletion flips to 0, so the water runs
    // from the top edge downwards. The step test ends the loop if the level has moved on to
    // decorations.
    for (int y = Screen::height(); y > 0 && currentStep <= 2; y -= 20) {
        for (int x = 0; x < Screen::width(); x += 20)
            PaintForCompletion(currentStep, static_cast<float>(x), static_cast<float>(y));
        if (y % 80 == 0) co_await NextFrame();
    }
    SetFullResolution();
}

void SimController::OnClickAutoComplete() {
    // Only while the step is workable: a second press during the sweep (canDoTask is off then)
    // or after the step ended does nothing.
    if (!autoCompleteOn || !canDoTask || levelFinished || currentStep < 0 || currentStep > 2) return;
    PlaySound(&AudioManager::btnClick);
    // The sweep cleans now; the tool under the finger rests, as for a rewarded tool.
    canDoTask = false;
    lastSpots.Stop();
    Show(autoCompleteBtnGo, false);
    Show(Entry(stepUIGos, currentStep), false);
    if (currentStep == 0) ScrapeACTD();
    else if (currentStep == 1) BrushACTD();
    else CleanACTD();
}

void SimController::AutoCompletePresssedDown() { isAutoCompletePressed = true; }
void SimController::AutoCompletePresssedUp() { isAutoCompletePressed = false; }

// The handle can still be set after a sweep has ended by itself, so the scheduler is asked as
// well.
bool SimController::autoCompleteRunning() const {
    return autoCompleteCo && Engine::Current().routines.IsRunning(autoCompleteCo);
}

void SimController::StopAutoComplete() {
    if (!autoCompleteCo) return;
    // A sweep stopped half-way never reaches its own restore: give the screen back its size.
    if (Engine::Current().routines.IsRunning(autoCompleteCo)) SetFullResolution();
    StopCoroutine(autoCompleteCo);
}

// --- helpers ------------------------------------------------------------------------------------

std::string SimController::PercentLabel(float fill) {
    // Whole percent, halves away from zero, as the "f0" format writes it.
    const float percent = fill * 100.0f;
    // The label rounds, so a fill of 0.896 already reads 90% although completion needs 0.9 itself.
    // A fill that is not a finite number reads 0%.
    return std::to_string(static_cast<long>(std::lround(std::isfinite(percent) ? percent : 0.0f))) + "%";
}

void SimController::SetIcon(int index, int picture) {
    Image* icon = Entry(stepImgs, index);
    if (icon) icon->sprite = Entry(stepImgSprites, picture);
}

void SimController::SetFill(int step, float fill) {
    // Equal references (or a broken count) give no number; an empty bar is the honest reading.
    if (Image* bar = Entry(progressImgs, step)) bar->SetFillAmount(std::isfinite(fill) ? fill : 0.0f);
}

// A step number with no bar of its own, such as a decoration step, hides every bar.
void SimController::ShowStepBar(int step) {
    for (int s = 0; s < static_cast<int>(progressImgs.size()); ++s) ShowOwner(progressImgs[static_cast<size_t>(s)], s == step);
}

float SimController::Fill(int step) const {
    Image* bar = Entry(progressImgs, step);
    return bar ? bar->fillAmount() : 0.0f;
}

ScreenPainter* SimController::Painter(int step) const { return Entry(screenPainters, step); }

void SimController::PaintForCompletion(int step, float x, float y) {
    ScreenPainter* p = Painter(step);
    if (!p) return;
    // The completions lay their points out from the bottom-left corner (the sweeps run from the
    // bottom row up); the engine's screen points start at the top-left.
    y = static_cast<float>(Screen::height()) - y;
    // Completion wipes the rest even while the painters are switched off for the finger (the
    // level-2 scraping and a skip before the step is workable happen then).
    const bool was = p->doPaint;
    // The flag is forced only around this one dab and then put back, so a painter that was
    // switched off for the finger stays off afterwards.
    p->doPaint = true;
    p->PaintAt({x, y});
    p->doPaint = was;
}

// A fifth of each side is a twenty-fifth of the pixels: 1080 by 1920 becomes 216 by 384. The
// 20-pixel sweep grid shrinks as well, from 5184 points to 220. Every call needs a matching
// SetFullResolution, which StopAutoComplete supplies for a sweep that is cut short.
void SimController::SetReducedResolution() {
    Screen::SetResolution(static_cast<int>(static_cast<float>(w) / 5.0f), static_cast<int>(static_cast<float>(h) / 5.0f),
                          true, 30);
}

void SimController::SetFullResolution() { Screen::SetResolution(w, h, true, 30); }

void SimController::PlaySound(AudioManager::SoundField sound) { AudioManager::PlaySound(sound); }
