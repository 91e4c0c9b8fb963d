#include "game/scenes/LevelFlow.h"
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/cleaning/LevelFlowStandIn.h"
#include "game/cleaning/MenuStandIn.h"
#include "game/cleaning/SimController.h"
#include "game/scenes/UiBuild.h"
#include "game/state/SaveManager.h"

using namespace engine;

namespace gamescenes {

namespace {

const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kBottom{0.5f, 0.0f};
// Dark text for the light panels.
const glm::vec4 kInk{0.29f, 0.18f, 0.11f, 1.0f};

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

}  // namespace

void BuildFinishInterface(SimController* sim, Transform* finish) {
    Image* done = AddImage("finishGo", finish, "art/ui/popup_frame.png", {0.5f, 0.5f}, {0, -560}, {940, 520});
    sim->finishGo = done->gameObject();
    AddText("title", done->transform(), "The grave is clean!", 64, kTop, {0, -120}, {860, 110})->color = kInk;
    Button* cont = AddButton("continueBtnGo", done->transform(), "art/ui/button_wide.png", "Continue", kBottom,
                             {0, 130}, {520, 150});
    cont->onClick.Bind(done->gameObject()->AddComponent<ContinueStandIn>(), &ContinueStandIn::OnContinue);
}

void BuildLevelFlow(SimController*, GameObject* settingsGo) {
    GameObject::Create("LevelController")->AddComponent<LevelFlowStandIn>();
    auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuStandIn>();
    menu->settingsGo = settingsGo;
}

}  // namespace gamescenes
