/*
 * Assembles the quiz scene in code and wires it to one MiniGame component. The builder makes the
 * backdrop, camera, audio and level loader first, then a canvas whose single popup frame holds the
 * question, the answers, the result panels and the continue button. Each widget the quiz has to
 * change is handed to it through a field, while presses travel back through the bound click
 * handlers. The overlay canvas and the grave wait screen are built last.
 */
#include "game/scenes/QuizScene.h"
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "game/progression/MiniGame.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelUi.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/state/Catalogs.h"
#include "game/state/LoadSceneLevel.h"

using namespace engine;

namespace gamescenes {

void BuildQuizScene() {
    // The level loader and the quiz are given plain addresses inside these catalogues, and this
    // local share ends with the function. Another owner must therefore keep the catalogues alive
    // for as long as the scene.
    const std::shared_ptr<const Catalogs> catalogs = SharedCatalogs();
    BuildBackdrop();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->backgroundColor = {0.10f, 0.12f, 0.16f, 1.0f};
    BuildAudioManager();
    GameObject::Create("LoadSceneLevel")->AddComponent<LoadSceneLevel>()->levelsScriptable = &catalogs->levels;

    Transform* canvas = AddCanvas("Canvas");
    auto* quiz = GameObject::Create("MiniGame", canvas)->AddComponent<MiniGame>();
    quiz->gameObject()->AddComponent<RectTransform>()->StretchToParent();
    quiz->wsiScriptable = &catalogs->quiz;
    // Once answered, the answers not pressed fade back so the pressed one stands out.
    quiz->ansColors = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.45f, 0.90f, 0.40f, 1.0f}, {1.0f, 0.40f, 0.35f, 1.0f},
                       {1.0f, 1.0f, 1.0f, 0.55f}};
    quiz->textColors = {{0.09f, 0.09f, 0.11f, 0.75f}, kButtonInk};
    Transform* q = quiz->transform();

    Image* bg = AddImage("bgImg", q, "art/ui/popup_frame.png", kMiddle, {0, 60}, {1000, 1500});
    quiz->bgImg = bg;
    Transform* b = bg->transform();
    AddFrameTitle(b, "Quiz", 72, {0, -110}, {800, 100}, kInk);
    Image* coin = AddImage("karmaCoin", b, "art/ui/karma_coin.png", kTop, {-120, -220}, {80, 80});
    coin->raycastTarget = false;
    quiz->karmaText = AddLabel("karmaText", b, "0", 52, kTop, {60, -220}, {300, 80}, kInk);
    quiz->dialogText = AddLabel("dialogText", b, "", 50, kTop, {0, -400}, {840, 240}, kInk);
    // Four answer buttons: a question of three shows the first three (the quiz hides the rest).
    for (int i = 0; i < static_cast<int>(kQuizAnswerButtons); ++i) {
        // Cream answers: the right and wrong tints stay light enough for the dark words on them.
        Button* ans = AddButton("ans" + std::to_string(i), b, "art/ui/panel.png", "", kTop,
                                {0, -590.0f - 150.0f * i}, {820, 130});
        // Image and text are pushed in the same pass, so entry i of both lists belongs to the
        // button that reports i. Adding or reordering buttons must keep the three in step.
        quiz->ansImgs.push_back(ans->gameObject()->GetComponent<Image>());
        quiz->ansTexts.push_back(AddLabel("ansText", ans->transform(), "", 40, kMiddle, {0, 0}, {780, 120}, kButtonInk));
        // The handler tests the reference before calling, and copies i so that each button keeps
        // its own number after the loop ends.
        Ref<MiniGame> ref(quiz);
        ans->onClick.Bind([ref, i] {
            if (ref) ref->OnClickAns(i);
        });
    }

    // Both result panels take the same spot, so only one should show at a time. Heights above the
    // frame's lower edge: the fourth answer ends at 395, the panels span 210 to 360 and the
    // continue button 50 to 190.
    Image* right = AddImage("rightGo", b, "art/ui/panel.png", kBottom, {0, 285}, {820, 150});
    AddLabel("text", right->transform(), "Right! +1000 karma", 52, kMiddle, {0, 0}, {780, 120}, kInk);
    quiz->rightGo = right->gameObject();
    Image* wrong = AddImage("wrongGo", b, "art/ui/panel.png", kBottom, {0, 285}, {820, 150});
    AddLabel("text", wrong->transform(), "Not quite.", 46, kMiddle, {-200, 0}, {380, 120}, kInk);
    Button* again = AddButton("tryAgainBtn", wrong->transform(), "art/ui/button_wide_video.png", "Try again",
                              kMiddle, {190, 0}, {400, 130});
    MarkAsVideo(again, {400, 130});
    again->onClick.Bind(quiz, &MiniGame::OnClickTryAgain);
    quiz->wrongGo = wrong->gameObject();
    Button* cont = AddButton("continueBtn", b, "art/ui/button_wide.png", "Continue", kBottom, {0, 120}, {520, 140});
    // A child of the frame, not of a result panel, so hiding either panel leaves it in place.
    cont->onClick.Bind(quiz, &MiniGame::Finish);

    GameObject* burst = GameObject::Create("completeParticles");
    burst->transform()->localPosition = {0.0f, 2.0f, 3.0f};
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->sprite = SharedSprite("art/particles/sparkle.png");
    ps->bursts = {{0.0f, 40}};
    // With no steady emission, the sparkles come only from the burst entry above.
    ps->emissionRate = 0.0f;
    ps->startSpeed = 2.2f;
    ps->startSize = 0.18f;
    ps->spreadAngle = 70.0f;
    ps->startLifetime = 1.1f;
    quiz->completeParticles = ps;

    // The no-video popup over the quiz.
    BuildPopups(AddCanvas("OverlayCanvas", 10));
    BuildGraveWait();
}

}  // namespace gamescenes
