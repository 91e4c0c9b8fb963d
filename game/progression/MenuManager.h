// The level-select menu of a level scene: one button per normal and per special level, on pages
// of four normal levels with the special levels they lead to, gliding to the page of the next
// level. It holds the level catalogue and the quiz scene the level flow uses, and when its scene
// starts it moves the player to the saved level, so the game resumes where it was left. Once
// every normal grave is cleaned the player rests in this menu ("Every grave is cared for").
// Game layer, progression; scene references set by the scene assembly.
#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/state/Catalogs.h"

class LevelSelectBtnPrefab;
class SnapScroll;
struct SaveState;

class MenuManager : public engine::Behaviour {
public:
    static MenuManager* instance;

    const LevelsScriptable* levelsScriptable = nullptr;
    SceneField minigameSceneField;
    engine::GameObject* menuGo = nullptr;
    engine::GameObject* controllerGo = nullptr;
    std::vector<LevelSelectBtnPrefab*> normalLevelBtns;
    std::vector<LevelSelectBtnPrefab*> spLevelBtns;
    SnapScroll* snapScroll = nullptr;
    engine::GameObject* backBtnGo = nullptr;  // shown when the menu was opened over a level still to play
    bool cleaned = false;
    engine::GameObject* settingsGo = nullptr;
    engine::GameObject* allCleanedGo = nullptr;  // the "Every grave is cared for" banner

    static constexpr const char* kLocation = "levelSelectScreen";
    static constexpr int kButtonsPerPage = 4;

    // Every normal level of the catalogue is cleaned.
    static bool EveryGraveCleaned(const SaveState& state, const LevelsScriptable& levels);
    // The record rests in the all-cleaned menu: past the last normal level and not in a special one.
    static bool Resting(const SaveState& state, const LevelsScriptable& levels);

    void ShowMenu();
    void CloseMenu();
    void OnClickSettings();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // The page the last ShowMenu glides to (read-only, for checks).
    int targetPage() const { return page; }

private:
    engine::Routine ResumeCo();
    engine::Routine SnaptoPageCo(int pg);

    int page = 0;
};
