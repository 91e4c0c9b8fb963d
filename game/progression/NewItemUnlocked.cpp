/*
 * Shows the unlock panel in two forms: a plain announcement of a new feature, or an item the
 * player can win with a video. OnEnable picks the announcement due at the current level and sets
 * the search for items back to the first type; OfferNextItem then walks the five types and shows
 * at most one item per call. A rewarded video marks the item as owned and closes the panel through
 * OnClickContinue, the same way a press does, and that hands control back to
 * LevelController::Finish. checkUnlockItemType carries the position of the walk from one call to
 * the next.
 */
#include "game/progression/NewItemUnlocked.h"
#include "engine/app/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/LevelController.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"

using namespace engine;

NewItemUnlocked* NewItemUnlocked::instance = nullptr;

namespace {

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// The flag is a pointer to a SaveState member, so one piece of code can read and set a different
// save field for each row.
struct Announcement {
    int playerLevel;
    bool SaveState::*flag;
    const char* message;
    int picture;  // entry of unlockGos
};
constexpr Announcement kAnnouncements[] = {
    {2, &SaveState::spItemsFeaUnlocked, "Special Items Unlocked", 2},
    {4, &SaveState::flowersFeaUnlocked, "Flowers Unlocked", 0},
    {6, &SaveState::candlesFeaUnlocked, "Candles Unlocked", 1},
};

constexpr const char* kItemMessages[] = {"New Scrape Unlocked", "New Brush Unlocked", "New Hose Unlocked",
                                         "New Flower Unlocked", "New Candle Unlocked"};
// The position in this table is the item type. It has to keep the same order as kItemMessages and
// the cases of FindItem, or a reward would be stored under the wrong kind of item.
std::vector<bool> SaveState::*const kOwnership[] = {&SaveState::scrapeUnlocked, &SaveState::brushUnlocked,
                                                    &SaveState::hoseUnlocked, &SaveState::flowersUnlocked,
                                                    &SaveState::candlesUnlocked};

// Returns the position of the first entry unlocked at exactly this level, or -1. A null picture
// means that only the position is wanted, and pictureOf is then not called.
template <class List>
int FirstAt(const List& list, int level, SpritePtr* picture, SpritePtr (*pictureOf)(const typename List::value_type&)) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].levelUnlockAt == level) {
            if (picture) *picture = pictureOf(list[i]);
            return static_cast<int>(i);
        }
    return -1;
}

}  // namespace

void NewItemUnlocked::Awake() {
    instance = this;
    // The new item's video has a place of its own but is no part of the video funnel.
    videoRequest.logsFunnel = false;
}

void NewItemUnlocked::OnDestroy() {
    // Leaves the pointer alone if another panel has registered since.
    if (instance == this) instance = nullptr;
}

void NewItemUnlocked::OnEnable() {
    itemUnlocked = false;
    Show(UnlockGo, false);
    checkUnlockItemType = 0;
    for (GameObject* go : unlockGos) Show(go, false);
    announcement = -1;
    if (!SaveManager::Instance) return;
    const SaveState& s = SaveManager::Instance->state;
    // The bound equals the number of rows in kAnnouncements and has to grow with it. The rows have
    // different player levels, so at most one can match.
    for (int row = 0; row < 3; ++row) {
        const Announcement& a = kAnnouncements[row];
        // A flag that is already set means the feature was announced before, so playing level 2
        // again does not repeat its message.
        if (a.playerLevel != s.playerLevel || s.*a.flag) continue;
        announcement = row;
        if (itemTypeText) itemTypeText->text = a.message;
        itemUnlocked = true;
        if (a.picture < static_cast<int>(unlockGos.size())) Show(unlockGos[static_cast<size_t>(a.picture)], true);
    }
}

void NewItemUnlocked::ShowAnnouncement() {
    if (announcement >= 0 && SaveManager::Instance) {
        // The flag is saved when the announcement is shown, not when OnEnable picks it, so one
        // that was picked but never reached the screen stays due.
        SaveManager::Instance->state.*kAnnouncements[announcement].flag = true;
        SaveManager::Instance->UpdateState();
    }
    // The announcement has no item: its controls are the continue only.
    Show(videoGo, false);
    Show(loseItGo, true);
    Show(UnlockGo, true);
}

void NewItemUnlocked::OnClickContinue() {
    // The panel closes once: a second press (or the reward's own close) must not continue twice.
    if (!UnlockGo || !UnlockGo->activeSelf()) return;
    AudioManager::PlaySound(&AudioManager::btnClick);
    itemUnlocked = false;
    Show(UnlockGo, false);
    for (GameObject* go : unlockGos) Show(go, false);
    // Comes last because Finish goes on to the next stage, which may open this panel again; hiding
    // the panel after that call would close the new content.
    if (LevelController::instance) LevelController::instance->Finish();
}

// Gives -1 for a type outside 0 to 4 and for a catalogue that is not set, so callers treat both
// like a level without a new item.
int NewItemUnlocked::FindItem(int type, int level, SpritePtr* picture) const {
    switch (type) {
        case 0:
            return scrapeScriptable ? FirstAt(scrapeScriptable->scrapeData, level, picture,
                                              +[](const ScrapeData& d) { return d.icon.sprite; })
                                    : -1;
        case 1:
            return brushScriptable ? FirstAt(brushScriptable->brushData, level, picture,
                                             +[](const BrushData& d) { return d.icon.sprite; })
                                   : -1;
        case 2:
            return waterScriptable ? FirstAt(waterScriptable->waterData, level, picture,
                                             +[](const WaterData& d) { return d.icon.sprite; })
                                   : -1;
        case 3:
            return flowersScriptable ? FirstAt(flowersScriptable->flowersData, level, picture,
                                               +[](const FlowersData& d) { return d.flower.sprite; })
                                     : -1;
        case 4:
            return candlesScriptable ? FirstAt(candlesScriptable->candlesData, level, picture,
                                               +[](const CandlesData& d) { return d.candle.sprite; })
                                     : -1;
        default: return -1;
    }
}

// Shows the item of the current type, if this level has one. It does not look at ownership;
// OfferNextItem does that before calling it.
void NewItemUnlocked::CheckUnlockItem() {
    Show(videoGo, true);
    StartCoroutine(LoseItInitCo());
    Show(UnlockGo, false);
    if (checkUnlockItemType > 4 || !SaveManager::Instance) return;
    const int type = checkUnlockItemType;
    SpritePtr picture;
    const int found = FindItem(type, SaveManager::Instance->state.playerLevel, &picture);
    // The position moves on whether or not an item was found, so while an offer is on screen its
    // type is checkUnlockItemType - 1.
    checkUnlockItemType += 1;
    if (found < 0) return;
    if (itemImg) itemImg->sprite = picture;
    if (itemTypeText) itemTypeText->text = kItemMessages[type];
    itemIndex = found;
    // Each offer starts unpaid; left at true from the last one, it would make GetItem ignore the
    // press.
    rewarded = false;
    offersShown += 1;
    Show(UnlockGo, true);
}

// If the level brings a brush (type 1) and a hose (type 2) that is already owned, the first call
// passes type 0, shows the brush and leaves the position at 2. The next call passes the hose,
// finds nothing in types 3 and 4 and returns false, as do later calls until OnEnable resets the
// position.
bool NewItemUnlocked::OfferNextItem() {
    if (!SaveManager::Instance) return false;
    while (checkUnlockItemType >= 0 && checkUnlockItemType <= 4) {
        // An item the player already owns (bought in the shop) is no news: that type is passed.
        const int type = checkUnlockItemType;
        const int found = FindItem(type, SaveManager::Instance->state.playerLevel, nullptr);
        const std::vector<bool>& owned = SaveManager::Instance->state.*kOwnership[type];
        // The index is compared with the size of the ownership list before the read; an item
        // beyond its end counts as not owned.
        if (found >= 0 && !(found < static_cast<int>(owned.size()) && owned[static_cast<size_t>(found)])) {
            CheckUnlockItem();
            return true;
        }
        checkUnlockItemType += 1;
    }
    return false;
}

// Holds back the decline control for two seconds. If the reward arrives in that time the control
// stays hidden, since RewardedCo is already closing the panel.
Routine NewItemUnlocked::LoseItInitCo() {
    Show(loseItGo, false);
    co_await Wait(2.0);
    if (!rewarded) Show(loseItGo, true);
}

void NewItemUnlocked::GetItem() {
    // One video at a time, and none once this offer is paid.
    if (rewarded || videoRequest.pending()) return;
    videoRequest.Ask(kLocation, this, [this](bool ok) { OnRewardedAdsResult(ok); });
}

void NewItemUnlocked::OnRewardedAdsResult(bool isSuccess) {
    if (!isSuccess) {
        RewardedOffer::Refused(false);  // the unlock screen has no popup of its own
        return;
    }
    if (rewarded) return;
    rewarded = true;
    // Steps back to the type on screen: a hose offer is type 2 and has left the position at 3.
    const int type = checkUnlockItemType - 1;
    if (type >= 0 && type <= 4 && SaveManager::Instance) {
        std::vector<bool>& owned = SaveManager::Instance->state.*kOwnership[type];
        if (itemIndex >= 0 && itemIndex < static_cast<int>(owned.size())) {
            owned[static_cast<size_t>(itemIndex)] = true;
            SaveManager::Instance->UpdateState();
        } else {
            Debug::LogError("NewItemUnlocked: item " + std::to_string(itemIndex) + " is past the record's list");
        }
    }
    StartCoroutine(RewardedCo());
}

Routine NewItemUnlocked::RewardedCo() {
    AudioManager::PlaySound(&AudioManager::buyItem);
    Show(loseItGo, false);
    Show(videoGo, false);
    // Remembers which offer was paid. If another one has come up by the end of the wait, say offer
    // 2 while this holds 1, the numbers differ and the new offer is not closed.
    const int offer = offersShown;
    co_await Wait(1.5);
    // If the panel has been closed in the meantime, the check at the top of OnClickContinue keeps
    // this call from continuing a second time.
    if (offer == offersShown && rewarded) OnClickContinue();
}
