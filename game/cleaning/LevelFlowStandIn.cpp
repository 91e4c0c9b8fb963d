/*
 * Gives SimController its number of steps and counts calls to the finish screen. Other code
 * reaches it through instance, which is set in Awake and cleared in OnDestroy.
 */
#include "game/cleaning/LevelFlowStandIn.h"
#include "engine/app/Log.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveManager.h"

LevelFlowStandIn* LevelFlowStandIn::instance = nullptr;

int LevelFlowStandIn::MaxStepsFor(int playerLevel, int lastStepIndex) {
    if (playerLevel <= 2) return 3;
    if (playerLevel <= 4) return lastStepIndex != 0 ? 4 : 3;
    return lastStepIndex != 0 ? 5 : 4;
}

void LevelFlowStandIn::Awake() { instance = this; }

void LevelFlowStandIn::Start() {
    SimController* sim = SimController::instance;
    if (!sim || !SaveManager::Instance) return;
    // SimController::Init waits a frame before it reads maxSteps, which leaves time for this
    // assignment.
    sim->maxSteps = MaxStepsFor(SaveManager::Instance->state.playerLevel, sim->lastStepIndex);
}

void LevelFlowStandIn::FinishScreen() {
    ++finishScreenCalls;
    engine::Debug::Log("StandIn:: LevelController.FinishScreen");
}

// The test keeps a newer object's registration intact.
void LevelFlowStandIn::OnDestroy() {
    if (instance == this) instance = nullptr;
}
