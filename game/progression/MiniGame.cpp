/*
 * Runs one quiz question from display to the load of the next level. Init chooses the question by
 * player level and resets the buttons; OnClickAns accepts a single press, colours the answers and
 * either pays karma or puts up the try-again offer, whose video leads back to Init. Finish leaves
 * the fromQuiz mark for the menu, then loads the level scene once the interstitial calls back. The
 * answered flag guards a question and can be reset, while finishing guards the exit and stays set.
 */
#include "game/progression/MiniGame.h"
#include <algorithm>
#include <string>
#include "engine/app/Log.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/Catalogs.h"
#include "game/state/LoadSceneLevel.h"
#include "game/state/RecordBounds.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"

using namespace engine;

namespace {

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// An index outside the list gives null instead of a bad read, so the text and image lists may
// differ in length and callers test only the pointer.
template <class T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

// A colour missing from the list falls back to opaque white.
glm::vec4 ColourAt(const std::vector<glm::vec4>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : glm::vec4(1.0f);
}

}  // namespace

// Two player levels share a question through the integer division: levels 3 and 4 give 0, levels 5
// and 6 give 1. With two questions, level 7 gives k = 2 and comes round to 0. Negative k is caught
// first because % would keep the sign and yield a negative index; an empty catalogue gives -1.
int MiniGame::QuestionFor(int playerLevel, int count) {
    const int k = (playerLevel - 3) / 2;
    if (count <= 0) return -1;
    return k < 0 ? 0 : k % count;
}

void MiniGame::OnEnable() { Init(); }

// A negative colour index leaves that part as it is, which lets OnClickAns change the text and the
// background of an answer separately.
void MiniGame::Colour(int answer, int textColour, int backColour) {
    if (Text* t = At(ansTexts, answer); t && textColour >= 0) t->color = ColourAt(textColors, textColour);
    if (Image* img = At(ansImgs, answer); img && backColour >= 0) img->color = ColourAt(ansColors, backColour);
}

void MiniGame::Init() {
    const SaveState* s = SaveManager::Instance ? &SaveManager::Instance->state : nullptr;
    if (karmaText) karmaText->text = std::to_string(s ? s->karmaPts : 0);
    Show(rightGo, false);
    Show(wrongGo, false);
    const int count = wsiScriptable ? static_cast<int>(wsiScriptable->wsiData.size()) : 0;
    // Without a save manager level 4 stands in, which selects question 0.
    wsiIndex = QuestionFor(s ? s->playerLevel : 4, count);
    const WSIData* q = wsiIndex >= 0 ? &wsiScriptable->wsiData[static_cast<size_t>(wsiIndex)] : nullptr;
    if (!q) Debug::LogError("MiniGame: the quiz catalogue has no question");
    if (dialogText) dialogText->text = q ? q->dialog : "";
    for (int i = 0; i < static_cast<int>(ansTexts.size()); ++i) {
        Colour(i, 1, 0);
        const bool offered = q && i < static_cast<int>(q->ans.size());
        if (Text* t = At(ansTexts, i)) t->text = offered ? q->ans[static_cast<size_t>(i)] : "";
        // A question of fewer answers than buttons leaves the spare buttons out, so no empty
        // answer can be pressed.
        if (Image* img = At(ansImgs, i)) img->gameObject()->SetActive(offered);
    }
    // Opens the question to a press again. After a try-again video the player level has not
    // changed, so the same question comes back with fresh colours.
    answered = false;
}

void MiniGame::OnClickAns(int index) {
    // After Init a wsiIndex of 0 or more also means that the quiz catalogue exists, which is why
    // wsiScriptable is used below without a test of its own.
    if (answered || wsiIndex < 0 || !SaveManager::Instance) return;
    if (index < 0 || index >= static_cast<int>(wsiScriptable->wsiData[static_cast<size_t>(wsiIndex)].ans.size())) return;
    answered = true;
    // The order matters: first the whole row takes the answered colours, then the pressed answer
    // gets its text colour back, and last its background is set by the result. Painting the row
    // later would erase the pressed answer's marks.
    for (int i = 0; i < static_cast<int>(ansTexts.size()); ++i) Colour(i, 0, 3);
    Colour(index, 1, -1);
    if (index == wsiScriptable->wsiData[static_cast<size_t>(wsiIndex)].rightAnsIndex) {
        Colour(index, -1, 1);
        Show(rightGo, true);
        SaveManager::Instance->state.karmaPts = AddKarma(SaveManager::Instance->state.karmaPts, kRightKarma);
        SaveManager::Instance->UpdateState();
        if (karmaText) karmaText->text = std::to_string(SaveManager::Instance->state.karmaPts);
        if (completeParticles) completeParticles->Play();
    } else {
        Colour(index, -1, 2);
        Show(wrongGo, true);
        AnalyticsEvents::LogRvImpression(kLocation);
    }
}

void MiniGame::OnClickTryAgain() {
    // The offer is there only after a wrong answer, and one video at a time.
    if (!wrongGo || !wrongGo->activeSelf() || tryAgainRequest.pending() || finishing) return;
    tryAgainRequest.AskOrTest(kLocation, this, [this](bool ok) { OnRewardedAdsResult(ok); });
}

void MiniGame::OnRewardedAdsResult(bool isSuccess) {
    if (!isSuccess) {
        // The quiz stays quiet about a missing video: the no-ads popup says it all.
        RewardedOffer::Refused(true, false);
        return;
    }
    AudioManager::PlaySound(&AudioManager::buyItem);
    Init();
}

void MiniGame::Finish() {
    if (finishing || !SaveManager::Instance) return;
    // Set before the ad is requested, so a second press on continue cannot ask for another one or
    // load the scene twice.
    finishing = true;
    SaveManager::Instance->state.fromQuiz = true;
    SaveManager::Instance->UpdateState();
    // The callback may run after the ad, when this object could be gone, so it holds a Ref and
    // tests it before going on.
    Ref<MiniGame> self(this);
    auto next = [self] {
        if (!self || !SaveManager::Instance) return;
        const LevelsScriptable* levels = LoadSceneLevel::instance ? LoadSceneLevel::instance->levelsScriptable : nullptr;
        if (!levels || levels->normalLevels.empty()) {
            Debug::LogError("MiniGame: no level catalogue to go on with");
            return;
        }
        // Past the last level the menu of the last grave's scene opens (the quiz set fromQuiz).
        const int last = static_cast<int>(levels->normalLevels.size()) - 1;
        // With 10 levels a saved index of 10 becomes 9, and a negative one becomes 0.
        const int index = std::clamp(SaveManager::Instance->state.loadSceneIndex, 0, last);
        SceneManager::LoadScene(levels->normalLevels[static_cast<size_t>(index)].scene.SceneName());
    };
    // With no ad manager the same step runs directly, so the player still gets out of the quiz.
    if (NorvaManager::Instance) NorvaManager::Instance->ShowInterstitialAd("Quiz", next);
    else next();
}
