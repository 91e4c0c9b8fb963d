// One entry of the brush list: the item's picture, price and unlock level, a select button and a
// buy button on the price overlay. Game layer (shop). Ownership is read from the record at each
// press; the price is the one copied when the list was built.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveState.h"

class BrushSelectionPrefab : public engine::Behaviour {
public:
    int index = 0;                              // catalogue index, set by the list
    engine::Image* img = nullptr;               // the item's picture
    int cost = 0;                               // karma price, from the item's karmaPtsReq
    engine::Text* requiredKarmaText = nullptr;  // the price caption
    engine::Text* unlockText = nullptr;         // "Unlocks at Level N"
    engine::GameObject* lockGo = nullptr;       // the lock overlay
    engine::GameObject* costGo = nullptr;       // the price overlay, shown while not owned
    engine::Text* reachText = nullptr;          // how much further than the plain tool it cleans

    void OnClickBrush();
    void OnBuy();

    static constexpr auto kOwned = &SaveState::brushUnlocked;
    static constexpr auto kPick = &SimController::OnClickBrush;
    static constexpr bool kSavesWithUpdateState = false;
};
