/*
 * Assembles a small scene that exercises the engine: a 3D grave under a camera, a canvas with a
 * button, a sideways tool strip and a draggable flower, and looping music. The parts are built one
 * after another and share no state beyond the scene they are created in. After that the scene runs
 * on its components: the button's listener plays a sound and an animation, and the flower moves
 * itself from drag events.
 */
#include "game/scenes/DemoScene.h"
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/fx/AnimationClip.h"
#include "engine/fx/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelUi.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"

using namespace engine;

namespace gamescenes {

namespace {

// A picture that follows the finger while it is dragged, in canvas units.
class DraggableSprite : public Behaviour {
public:
    // Nothing needs preparing or undoing around a drag, since OnDrag sets the position afresh from
    // each event.
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override {
        auto* rect = GetComponent<RectTransform>();
        Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
        // Without a canvas above it there is no way to turn screen pixels into canvas units, so
        // the drag is ignored.
        if (!rect || !canvas) return;
        // The finger's position is used as it is, with no offset remembered from where the picture
        // was grabbed.
        rect->SetPosition(canvas->ScreenToCanvas(e.position));
    }
    void OnEndDrag(PointerEventData&) override {}
};

void BuildWorld() {
    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->tag = "MainCamera";
    auto* camera = cameraGo->AddComponent<Camera>();
    camera->backgroundColor = {0.10f, 0.12f, 0.16f, 1.0f};
    cameraGo->transform()->localPosition = {0.0f, 1.05f, -3.4f};
    cameraGo->transform()->SetLocalEulerAngles({6.0f, 0.0f, 0.0f});

    GameObject* grave = GameObject::Create("Grave");
    grave->AddComponent<MeshFilter>()->SetMesh(SharedMesh("models/grave.obj"));
    auto* renderer = grave->AddComponent<MeshRenderer>();
    renderer->texture = SharedTexture("art/grave/stone_clean.png");
    // The moss layer is optional: if its texture does not load, the grave simply shows the clean
    // stone.
    if (auto moss = SharedTexture("art/grave/dirt_moss.png")) renderer->overlays.push_back(moss);
    grave->AddComponent<MeshCollider>();
}

void BuildInterface() {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();

    AddText("title", root, "Gravecare", 96, {0.5f, 1.0f}, {0, -150}, {900, 140});

    // The button: a click sound and a pop.
    Image* buttonImage = AddImage("PlayButton", root, "art/ui/button_wide.png", {0.5f, 0.0f}, {0, 520}, {560, 160});
    GameObject* buttonGo = buttonImage->gameObject();
    auto* button = buttonGo->AddComponent<Button>();
    // The label covers most of the button, so it must let the press through to the button's image.
    AddText("label", buttonGo->transform(), "Tap me", 56, {0.5f, 0.5f}, {0, 0}, {520, 140})->raycastTarget = false;
    auto* click = buttonGo->AddComponent<AudioSource>();
    click->clip = AudioClip::Load(ContentPath("sounds/btnClick.wav"));
    auto* anim = buttonGo->AddComponent<Animator>();
    anim->AddClip(AnimationClip::Pop("pop", 0.3f, 1.2f));
    // The listener holds checked references, so a press after either component is gone skips that
    // effect and still runs the other. The trigger name it sets must match the name given to the
    // pop clip above.
    Ref<AudioSource> clickRef(click);
    Ref<Animator> animRef(anim);
    button->onClick.AddListener([clickRef, animRef] {
        if (clickRef) clickRef->Play();
        if (animRef) animRef->SetTrigger("pop");
    });

    // A strip of tools that scrolls sideways.
    Image* viewport = AddImage("ToolScroll", root, "art/ui/panel.png", {0.5f, 0.0f}, {0, 250}, {960, 240});
    viewport->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->viewport = viewport->rectTransform();
    GameObject* content = GameObject::Create("Content", viewport->transform());
    // Nine tools at 220 each plus 20 make 2000 units. The centres run from 130 to 1890, so the 200
    // wide pictures span 30 to 1990 and stay inside the row. A change in the number of tools needs
    // this width and the loop count changed too.
    RectTransform* contentRect = Rect(content, {0.0f, 0.5f}, {0, 0}, {9 * 220.0f + 20.0f, 220});
    contentRect->pivot = {0.0f, 0.5f};
    scroll->content = contentRect;
    // Each name serves both as the node's name and as the picture's file name under art/tools.
    const char* tools[] = {"scraper_1", "scraper_2", "scraper_3", "brush_1", "brush_2", "brush_3", "hose_1", "hose_2", "hose_3"};
    for (int i = 0; i < 9; ++i)
        AddImage(tools[i], content->transform(), std::string("art/tools/") + tools[i] + ".png", {0.0f, 0.5f},
                 {130.0f + 220.0f * i, 0}, {200, 200});

    // A flower to drag about.
    Image* flower = AddImage("DraggableFlower", root, "art/flowers/flower_2.png", {0.5f, 0.5f}, {330, 420}, {220, 220});
    flower->gameObject()->AddComponent<DraggableSprite>();
}

void BuildMusic() {
    GameObject* go = GameObject::Create("Music");
    auto* music = go->AddComponent<AudioSource>();
    music->clip = AudioClip::Load(ContentPath("sounds/music.wav"));
    music->outputGroup = "Music";
    music->loop = true;
    music->volume = 0.6f;
    music->playOnAwake = true;
}

}  // namespace

void BuildDemoScene() {
    BuildBackdrop();
    BuildWorld();
    BuildInterface();
    BuildMusic();
}

}  // namespace gamescenes
