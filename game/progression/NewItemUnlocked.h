// The unlock screen between the finish screen and the bonus bar: the feature announcements at
// player levels 2, 4 and 6 (once in the life of a record) and the offer of a tool or decoration
// that unlocks at the player's level, taken by a rewarded video or let go. Game layer,
// progression; scene references and catalogues set by the scene assembly.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct ScrapeScriptable;
struct BrushScriptable;
struct WaterScriptable;
struct FlowersScriptable;
struct CandlesScriptable;

class NewItemUnlocked : public engine::Behaviour {
public:
    static NewItemUnlocked* instance;

    const ScrapeScriptable* scrapeScriptable = nullptr;
    const BrushScriptable* brushScriptable = nullptr;
    const WaterScriptable* waterScriptable = nullptr;
    const FlowersScriptable* flowersScriptable = nullptr;
    const CandlesScriptable* candlesScriptable = nullptr;
    std::vector<engine::GameObject*> unlockGos;  // 0 flowers, 1 candles, 2 special items
    engine::GameObject* UnlockGo = nullptr;
    engine::Image* itemImg = nullptr;
    engine::Text* itemTypeText = nullptr;
    engine::GameObject* loseItGo = nullptr;
    engine::GameObject* videoGo = nullptr;

private:
    int checkUnlockItemType = 0;
    int itemIndex = 0;

public:
    bool itemUnlocked = false;

    static constexpr const char* kLocation = "analyticsLocation";

    void OnClickContinue();
    void GetItem();
    void CheckUnlockItem();

    // The level controller's side: shows the pending announcement and stores its flag now, so a
    // scene that is left before the player saw it keeps the announcement for later.
    void ShowAnnouncement();
    // Opens the offer of the next type that has an item for this level; false when none is left.
    bool OfferNextItem();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Read-only views for checks.
    int nextItemType() const { return checkUnlockItemType; }
    int offeredIndex() const { return itemIndex; }

private:
    engine::Routine LoseItInitCo();
    engine::Routine RewardedCo();
    void OnRewardedAdsResult(bool isSuccess);
    // The first entry of a type's list that unlocks at level, or -1; its picture in *picture.
    int FindItem(int type, int level, engine::SpritePtr* picture) const;

    int announcement = -1;  // the announcement row pending in this scene
    RewardedOffer videoRequest;
    bool rewarded = false;  // the offer on screen was granted; it closes by itself
    int offersShown = 0;    // so a granted offer's own close never closes the offer after it
};
