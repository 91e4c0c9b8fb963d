// One button of the level-select menu: a normal level (locked, next or cleaned) or a special level
// (locked, openable by a rewarded video, cleaned). Tapping the next level or an opened special
// level loads its scene. Game layer, progression; fields set on the button template, level and
// kind set by the menu.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class LevelSelectBtnPrefab : public engine::Behaviour {
public:
    int levIndex = 0;
    bool isSp = false;
    engine::GameObject* spGo = nullptr;
    engine::GameObject* spCleanedGo = nullptr;
    engine::GameObject* spLockedGo = nullptr;
    engine::GameObject* cleanedGo = nullptr;
    engine::GameObject* lockedGo = nullptr;
    engine::GameObject* unlockedGo = nullptr;
    engine::Image* cleanedImg = nullptr;
    engine::Image* spCleanedImg = nullptr;
    engine::Image* unlockedImg = nullptr;
    engine::Image* lockedImg = nullptr;
    engine::Image* spLockedImg = nullptr;
    engine::Text* videoCountText = nullptr;
    int maxAdCount = 2;

    static constexpr const char* kLocation = "levelSelectScreen";

    void OnClickLevel();
    void Locked();
    void Unlocked();
    void Cleaned();
    void SpLocked();
    void SpBtn();
    void SpCleaned();

private:
    void OnRewardedAdsResult(bool isSuccess);
    void ShowOnly(engine::GameObject* shown);
    void OpenSpecialLevel();
    void PlayNormalLevel();

    RewardedOffer videoRequest;
};
