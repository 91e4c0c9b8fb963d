// Fills an item list: one entry per catalogue item under the list's parent, each showing the
// item's picture, price and unlock level, its price overlay shown while the item is not owned.
// Game layer, shop; shared by the list builders.
#pragma once
#include <string>
#include <vector>
#include "engine/app/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "game/shop/ShopRules.h"
#include "game/state/Catalogs.h"

template <class Entry, class Item>
void BuildList(const std::vector<Item>& data, const engine::Prefab& prefab, engine::Transform* container,
               OwnedFlags flags, engine::Image* Entry::*img, Picture Item::*picture, const std::string& who) {
    for (int i = 0; i < static_cast<int>(data.size()); ++i) {
        engine::GameObject* go = engine::Instantiate(prefab, container);
        Entry* entry = go ? go->GetComponent<Entry>() : nullptr;
        if (!entry) {
            engine::Debug::LogError(who + ": the entry template carries no entry behaviour");
            return;
        }
        // Named with its catalogue index, so a script (or a test) presses the entry it means.
        go->name += std::to_string(i);
        const Item& item = data[static_cast<size_t>(i)];
        if (entry->costGo) entry->costGo->SetActive(!ShopRules::Owned(flags, i));
        entry->index = i;
        if (entry->*img) (entry->*img)->sprite = (item.*picture).sprite;
        entry->cost = item.karmaPtsReq;
        if (entry->requiredKarmaText) entry->requiredKarmaText->text = std::to_string(item.karmaPtsReq);
        if (entry->unlockText) entry->unlockText->text = "Unlocks at Level " + std::to_string(item.levelUnlockAt);
        // A built entry never shows its lock: the unlock level is only a caption.
        if (entry->lockGo) entry->lockGo->SetActive(false);
    }
}

// Shows the price overlay again on exactly the entries not owned, after a purchase elsewhere.
template <class Entry>
void ShowOwnership(engine::Transform* container, OwnedFlags flags) {
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i)
        if (Entry* entry = container->GetChild(i)->gameObject()->template GetComponent<Entry>(); entry && entry->costGo)
            entry->costGo->SetActive(!ShopRules::Owned(flags, entry->index));
}
