/*
 * Applies the shop's rules to the live record: who owns what, what can be paid, and what a press
 * on a list entry does. A purchase passes the lock, ownership and balance checks, then sets its
 * flag and pays, which also saves and refreshes the karma counter. Without a save manager nothing
 * is owned and the balance reads 0.
 */
#include "game/shop/ShopRules.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/DisplayKarmaPts.h"
#include "game/ui/MsgPopup.h"

void ShopRules::Refuse(const std::string& message) {
    if (MsgPopup::instance) MsgPopup::instance->ShowMsg(message);
    AudioManager::PlaySound(&AudioManager::error);
}

bool ShopRules::Owned(OwnedFlags flags, int index) {
    if (!SaveManager::Instance || index < 0) return false;
    const std::vector<bool>& owned = SaveManager::Instance->state.*flags;
    // An array shorter than the catalogue reads as not owned: with 5 flags, index 5 gives false.
    return index < static_cast<int>(owned.size()) && owned[static_cast<size_t>(index)];
}

void ShopRules::SetOwned(OwnedFlags flags, int index) {
    if (!SaveManager::Instance || index < 0) return;
    std::vector<bool>& owned = SaveManager::Instance->state.*flags;
    // The array is not grown here, so an index past its end is ignored.
    if (index < static_cast<int>(owned.size())) owned[static_cast<size_t>(index)] = true;
}

int ShopRules::Karma() { return SaveManager::Instance ? SaveManager::Instance->state.karmaPts : 0; }

bool ShopRules::Pay(int cost) {
    // A balance equal to the cost is enough: 200 karma pays for a 200 item and leaves 0.
    if (!SaveManager::Instance || SaveManager::Instance->state.karmaPts < cost) return false;
    SaveManager::Instance->state.karmaPts -= cost;
    Save();
    if (DisplayKarmaPts::instance) DisplayKarmaPts::instance->UpdateKarmaPts();
    return true;
}

void ShopRules::Save() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->Save();
    SaveManager::Instance->Load();
}

void ShopRules::SelectEntry(engine::GameObject* lockGo, OwnedFlags flags, int index, const std::function<void(int)>& pick) {
    // An entry without a lock object, or with an inactive one, counts as unlocked.
    if (lockGo && lockGo->activeInHierarchy()) return Refuse("Locked");
    if (!Owned(flags, index)) return Refuse("Item Not Owned");
    if (pick) pick(index);
}

void ShopRules::BuyEntry(engine::GameObject* lockGo, engine::GameObject* costGo, OwnedFlags flags, int index, int cost,
                         const std::function<void(int)>& pick) {
    if (lockGo && lockGo->activeInHierarchy()) return Refuse("Locked");
    // Tested before the balance, so an owned item can be taken with any amount of karma.
    if (Owned(flags, index)) {
        if (costGo) costGo->SetActive(false);
        if (pick) pick(index);
        return;
    }
    // Must come before the flag is set: Pay refuses a short balance too, but its result is not
    // used below.
    if (Karma() < cost) return Refuse("Not Enough Karma");
    if (MsgPopup::instance) MsgPopup::instance->ShowMsg("Item Bought");
    AudioManager::PlaySound(&AudioManager::buyItem);
    // The flag is set before the save that paying makes, so the purchase and the price are kept together.
    SetOwned(flags, index);
    // A new purchase does not call pick; the entry has to be pressed again to use the item.
    Pay(cost);
    if (costGo) costGo->SetActive(false);
}
