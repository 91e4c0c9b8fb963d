#include "game/scenes/DecorationScreens.h"
#include <string>
#include "engine/ui/RectTransform.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/SimController.h"
#include "game/scenes/UiBuild.h"

using namespace engine;

namespace gamescenes {

namespace {

const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kBottom{0.5f, 0.0f};
// Dark text for the light panels.
const glm::vec4 kInk{0.29f, 0.18f, 0.11f, 1.0f};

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


GameObject* Group(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
}

}  // namespace

std::vector<GameObject*> BuildDecorationScreens(SimController* sim, Transform* play, const CleaningLevel&) {
    for (int i = 3; i < 6; ++i) sim->stepGos.push_back(Group("decorationStep" + std::to_string(i), play));
    return {
        DecorationPanel("flowerSelect", play, "Flowers for this grave are on their way."),
        DecorationPanel("candleSelect", play, "Candles for this grave are on their way."),
        DecorationPanel("specialItemSelect", play, "A special keepsake is on its way."),
    };
}

}  // namespace gamescenes
