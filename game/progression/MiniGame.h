// The quiz between levels: one multiple-choice question from the quiz catalogue, chosen by the
// player's level; a right answer pays 1000 karma, a wrong one offers a try-again video. Its
// continue shows the "Quiz" interstitial and loads the next level, whose menu opens. Game layer,
// progression; scene references and colours set by the quiz scene's assembly.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine
struct WSIScriptable;

class MiniGame : public engine::Behaviour {
public:
    engine::Text* karmaText = nullptr;
    engine::GameObject* rightGo = nullptr;
    engine::GameObject* wrongGo = nullptr;
    engine::Image* bgImg = nullptr;
    std::vector<glm::vec4> bgColors;
    const WSIScriptable* wsiScriptable = nullptr;
    engine::Text* dialogText = nullptr;
    std::vector<engine::Text*> ansTexts;
    std::vector<engine::Image*> ansImgs;
    engine::ParticleSystem* completeParticles = nullptr;
    std::vector<glm::vec4> ansColors;   // 0 unanswered, 1 right, 2 wrong, 3 answered
    std::vector<glm::vec4> textColors;  // 0 answered, 1 unanswered and the pressed answer

private:
    int wsiIndex = 0;
    bool answered = false;

public:
    static constexpr const char* kLocation = "quizTryAgain";
    static constexpr int kRightKarma = 1000;

    // The question of the quiz reached at playerLevel: the k-th quiz of a play-through asks
    // question k - 1, coming round again when the catalogue has fewer.
    static int QuestionFor(int playerLevel, int count);

    void Init();
    void OnClickAns(int index);
    void OnClickTryAgain();
    void Finish();

    void OnEnable() override;

    int questionIndex() const { return wsiIndex; }

private:
    void OnRewardedAdsResult(bool isSuccess);
    void Colour(int answer, int textColour, int backColour);

    RewardedOffer tryAgainRequest;
    bool finishing = false;  // "Quiz" is asked for once
};
