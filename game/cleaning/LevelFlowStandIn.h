// Stand-in for the level controller until the level-completion flow is built: gives the step
// controller its number of step slots when the level starts and records the hand-over to the
// completion screen (a log line the headless report shows). Game layer, cleaning; replace with
// LevelController when it exists.
#pragma once
#include "engine/core/Behaviour.h"

class LevelFlowStandIn : public engine::Behaviour {
public:
    static LevelFlowStandIn* instance;

    int finishScreenCalls = 0;

    // Step slots of a level: 3 on player levels 1 and 2; 4 with a step 3 on levels 3 and 4, else 3;
    // from level 5 on, 5 with a step 3, else 4.
    static int MaxStepsFor(int playerLevel, int lastStepIndex);

    void FinishScreen();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
