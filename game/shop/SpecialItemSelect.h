// The special item step's screen: a normal keepsake bought with karma and its premium version for
// a rewarded video, each appearing on the grave when obtained; the step ends one second after the
// second one, or at once on skip. Game layer, shop. Nothing of it is stored: it lasts the level.
#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedOffer.h"
#include "game/state/Catalogs.h"

class SpecialItemSelect : public engine::Behaviour {
public:
    const SpecialItemScriptable* specialItemScriptable = nullptr;
    std::vector<engine::GameObject*> specialItems;  // 0 the normal item on the grave, 1 the premium one
    std::vector<engine::Image*> itemImgs;
    int buycost = 300;
    engine::Text* costText = nullptr;
    int spIndex = 0;
    engine::GameObject* spUIGo = nullptr;
    engine::GameObject* coinsGo = nullptr;
    engine::GameObject* videoGo = nullptr;
    engine::Image* taskImg = nullptr;
    int itemsPlaced = 0;
    std::vector<engine::GameObject*> objsToDisable;

    static constexpr const char* kLocation = "specialItemSelect";
    static constexpr double kEndDelaySeconds = 1.0;

    void OnClickNormal();
    void OnClickVideo();
    // The video's answer ("rvWatched" logged already when watched).
    void OnRewardedAdsResult(bool isSuccess);
    void OnClickSkip();
    engine::Routine OnPlaceItem();

    void OnEnable() override;

    bool videoRequestPending() const { return videoOffer.pending(); }

private:
    const SpItemData* Item() const;
    bool OnItsStep() const;

    RewardedOffer videoOffer;  // the premium item's request
    int step = -1;              // the controller's step when the screen opened
};
