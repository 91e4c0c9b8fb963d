// What every shop screen and list entry does alike: a refusal (message popup and the error sound),
// the ownership flags of a kind read safely, paying karma and saving, and the select and buy rules
// of a list entry. Game layer, shop. The record is read at the moment of use, never kept.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "game/state/SaveState.h"

using OwnedFlags = std::vector<bool> SaveState::*;

struct ShopRules {
    static void Refuse(const std::string& message);
    // Flag i of a kind in the live record; false without a record or past the array's end.
    static bool Owned(OwnedFlags flags, int index);
    static void SetOwned(OwnedFlags flags, int index);
    static int Karma();
    // Takes cost from the balance, saves (Save then Load) and refreshes the karma counter; false
    // (and nothing changed) when the balance is short.
    static bool Pay(int cost);
    static void Save();

    // A list entry's select: "Locked" while its lock shows, the step controller when owned,
    // else "Item Not Owned".
    static void SelectEntry(engine::GameObject* lockGo, OwnedFlags flags, int index, const std::function<void(int)>& pick);
    // A list entry's buy: "Locked"; an item owned already (bought on the choice screen, or
    // before the list was built) taken with pick and its price hidden, never charged again; else
    // pay cost, mark it owned, save and hide the price; or "Not Enough Karma".
    static void BuyEntry(engine::GameObject* lockGo, engine::GameObject* costGo, OwnedFlags flags, int index, int cost,
                         const std::function<void(int)>& pick);
};
