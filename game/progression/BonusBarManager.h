// The bonus bar after a normal level: it fills 0-50 % after an odd level and 50-100 % after an
// even one, and a full bar offers a special level for a rewarded video (or later, from the menu).
// The silhouettes show the special level the current pair of levels leads to. Game layer,
// progression; scene references set by the scene assembly.
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine
class BarScale;
class LevelsScriptable;

class BonusBarManager : public engine::Behaviour {
public:
    static BonusBarManager* instance;

    engine::GameObject* bonusScreenGo = nullptr;
    std::vector<BarScale*> barScales;
    std::vector<glm::vec4> barColrs;
    engine::GameObject* continueGo = nullptr;
    engine::GameObject* videoGo = nullptr;
    engine::GameObject* laterGo = nullptr;
    engine::Image* fillImg = nullptr;
    engine::Text* fillText = nullptr;
    std::vector<engine::Image*> silloutteImgs;  // 0 black, 1 grey
    std::vector<engine::SpritePtr> blackSprites;
    std::vector<engine::SpritePtr> greySprites;
    engine::Animator* scaleAnim = nullptr;
    bool showBonusProgress = false;

    static constexpr const char* kLocation = "bonusLevel";
    static constexpr double kFillSeconds = 0.6;

    void FillBar1();
    void FillBar2();
    void OnClickClose();
    void OnClickVideo();

    // The bar's percentage: the fill as a whole percent of at least two digits ("07%", "100%").
    static std::string FillLabel(float fill);
    // The special level a full bar offers after playerLevel, wrapping over count special levels;
    // -1 when there are none.
    static int SpecialLevelFor(int playerLevel, int count);
    // The silhouette pair of playerLevel: levels 1 and 2 give 0, 3 and 4 give 1, and so on.
    static int SilhouetteIndex(int playerLevel);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine FillBar1Co();
    engine::Routine FillBar2Co();
    engine::Routine FillHalf(float from);
    void OnRewardedAdsResult(bool isSuccess);
    void Open();
    const LevelsScriptable* Levels() const;

    RewardedOffer videoRequest;
    bool leaving = false;  // the bar was closed or its special level chosen: it acts no more
};
