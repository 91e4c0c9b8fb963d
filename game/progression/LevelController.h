// The level's finish screen and what follows it: the 100 karma of a cleaned grave, the swinging
// arrow over the x2..x5 dial that picks the video's multiplier, and, at each continue, the next
// pending stage (rate-us, the unlock screen, the bonus bar, the "levelEnd" interstitial) up to the
// level advance that picks the next scene or opens the menu. It also titles the level and tells the
// step controller its number of steps. Game layer, progression; scene references set by the scene
// assembly. The advance is asked for once per scene: later continues are ignored.
#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Animator;
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class NewItemUnlocked;
struct SaveState;

class LevelController : public engine::Behaviour {
public:
    static LevelController* instance;

    NewItemUnlocked* newItemUnlocked = nullptr;
    engine::GameObject* finishGo = nullptr;
    engine::GameObject* finishBtnGo = nullptr;
    std::vector<engine::GameObject*> disableOnFinishGos;
    engine::Text* levelText = nullptr;

private:
    int level = 0;
    engine::Camera* cam = nullptr;
    bool isBonus = false;

public:
    engine::GameObject* continueBtnGo = nullptr;
    engine::Text* multiplierText = nullptr;
    engine::Text* multiplierKarmaText = nullptr;
    engine::Text* mulKarmaRewardText = nullptr;
    int multiplier = 2;
    std::vector<engine::GameObject*> mulitiplierKarmaBtnGo;
    engine::Animator* multiAnim = nullptr;
    engine::RectTransform* multiplierArrow = nullptr;
    engine::GameObject* loadingGo = nullptr;
    engine::Image* loadingBarImg = nullptr;
    engine::Text* loadingText = nullptr;
    std::vector<engine::RectTransform*> iosChangePosRT;

private:
    bool showRateUs = false;

public:
    static constexpr const char* kLocation = "karmaMultiplier";
    static constexpr int kLevelKarma = 100;

    // Step slots of a level: 3 on player levels 1 and 2; 4 with a step 3 on levels 3 and 4, else 3;
    // from level 5 on, 5 with a step 3, else 4.
    static int MaxStepsFor(int playerLevel, int lastStepIndex);
    // The multiplier the arrow's world angle selects; previous stays at 135 degrees and above.
    static int MultiplierForAngle(float degrees, int previous);

    void FinishScreen();
    void Finish();
    void OnClickRewardCoins();

    void OnEnable() override;
    void Awake() override;
    void OnDestroy() override;

    // Read-only views for checks.
    bool advanceAsked() const { return levelEndAsked; }
    bool rewardTaken() const { return rewardGranted; }
    int finishScreens() const { return finishScreenCalls; }

private:
    engine::Routine MultiplierUpdate();
    engine::Routine ContinueCo();
    engine::Routine MusicOff();
    void BonusProgress();
    void OnRewardedAdsResult(bool isSuccess);
    void LevelAdvance();
    void SetMusicVolume(float decibels);

    RewardedOffer rewardRequest;
    bool rewardGranted = false;   // the multiplier pays once
    bool levelEndAsked = false;   // "levelEnd" is asked for once per scene
    bool musicDipped = false;     // "musicVol" is down and must come back
    int finishScreenCalls = 0;    // how often the level was finished (once, unless the steps misbehave)
};
